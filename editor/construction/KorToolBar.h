#ifndef KorToolBarH
#define KorToolBarH

#include <QWidget>

class QAction;
class QHBoxLayout;

/*! A bar of auto-raised 32 x 32 tool buttons, laid out left to right in the order of addition. */
class KorToolBar : public QWidget {
	Q_OBJECT
public:
	explicit KorToolBar(QWidget * parent = nullptr);

	/*! Appends a button with the action as its default action. */
	void addToolButton(QAction * action);
	/*! Appends a gap of 16 px. */
	void addSeparator();

private:
	QHBoxLayout *	m_layout;
};

#endif // KorToolBarH
