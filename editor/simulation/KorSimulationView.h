#ifndef KorSimulationViewH
#define KorSimulationViewH

#include <QWidget>

class KorSimulationStartWidget;

/*! The simulation view (view 2 of the main window). */
class KorSimulationView : public QWidget {
	Q_OBJECT
public:
	KorSimulationView(QWidget * parent);

	/*! The run page with the start button; the main window's run action presses it. */
	KorSimulationStartWidget * startWidget() const { return m_startWidget; }

private:
	KorSimulationStartWidget *	m_startWidget;
};

#endif // KorSimulationViewH
