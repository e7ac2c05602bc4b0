#ifndef KorSimulationStartWidgetH
#define KorSimulationStartWidgetH

#include <QWidget>

/*! The run page of the simulation view: solver choice, run options and the start button.
	This version shows nothing and starts nothing yet. */
class KorSimulationStartWidget : public QWidget {
	Q_OBJECT
public:
	explicit KorSimulationStartWidget(QWidget * parent);

public slots:
	/*! Starts a simulation of the open project (the start button; also the main window's run action). */
	void on_pushButtonStart_clicked();
};

#endif // KorSimulationStartWidgetH
