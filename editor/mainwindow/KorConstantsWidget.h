#ifndef KorConstantsWidgetH
#define KorConstantsWidgetH

#include <QDialog>

namespace Ui {
	class KorConstantsWidget;
}

/*! Information dialog listing the built-in physical constants and the quantity list. */
class KorConstantsWidget : public QDialog {
	Q_OBJECT
public:
	explicit KorConstantsWidget(QWidget * parent);
	~KorConstantsWidget() override;

	/*! The form (for tests). */
	Ui::KorConstantsWidget * ui() const { return m_ui; }

private:
	/*! Writes the constants, one per line, with a blank line between the groups. */
	void fillConstantsText();

	Ui::KorConstantsWidget *	m_ui;
};

#endif // KorConstantsWidgetH
