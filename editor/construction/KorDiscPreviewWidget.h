#ifndef KorDiscPreviewWidgetH
#define KorDiscPreviewWidgetH

#include <QWidget>

class KorDiscDialog;

/*! Draws the working grid of the grid generation dialog over its working range, scaled so that
	the range fills the widget; rows grow upwards. */
class KorDiscPreviewWidget : public QWidget {
	Q_OBJECT
public:
	explicit KorDiscPreviewWidget(QWidget * parent = nullptr);

	/*! The dialog whose working grid is drawn (none: only the white background). */
	void setDiscDialog(const KorDiscDialog * dialog) { m_discDialog = dialog; }

protected:
	void paintEvent(QPaintEvent * event) override;

private:
	const KorDiscDialog *	m_discDialog = nullptr;
};

#endif // KorDiscPreviewWidgetH
