#ifndef PLANO_ToolBarH
#define PLANO_ToolBarH

#include <QWidget>

class QAction;
class QHBoxLayout;

namespace PLANO {

/*! A plain bar, 32 pixels high, of tool buttons, inputs and spacings, left-aligned. */
class ToolBar : public QWidget {
	Q_OBJECT
public:
	explicit ToolBar(QWidget * parent = nullptr);

	/*! Appends an auto-raised tool button (icon 32 x 32) for the action. */
	void addAction(QAction * action);
	/*! Appends the widget with the given width. */
	void addWidget(QWidget * widget, int width);
	/*! Appends a spacing of 16 pixels. */
	void addSeparator();

private:
	/*! Position before the final stretch. */
	int insertPosition() const;

	QHBoxLayout *	m_layout;
};

} // namespace PLANO

#endif // PLANO_ToolBarH
