#ifndef KorSimulationViewH
#define KorSimulationViewH

#include <QWidget>

/*! The simulation view (view 2 of the main window). */
class KorSimulationView : public QWidget {
	Q_OBJECT
public:
	KorSimulationView(QWidget * parent);
};

#endif // KorSimulationViewH
