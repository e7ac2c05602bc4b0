#ifndef KorSimulationViewH
#define KorSimulationViewH

#include <QWidget>

namespace Ui {
	class KorSimulationView;
}

class KorSimulationStartWidget;

/*! The simulation view (view 2 of the main window): the model, solver and performance option
	pages of the open project on tabs, and beside them the start widget. */
class KorSimulationView : public QWidget {
	Q_OBJECT
public:
	explicit KorSimulationView(QWidget * parent);
	~KorSimulationView() override;

	/*! The run page with the start button; the main window's run action presses it. */
	KorSimulationStartWidget * startWidget() const;

	/*! The form (tests look into it). */
	Ui::KorSimulationView * ui() const { return m_ui; }

protected:
	/*! Divides the splitter on the first show, when its width is known. */
	void showEvent(QShowEvent * event) override;

private:
	Ui::KorSimulationView *	m_ui;
	/*! True once the splitter was divided. */
	bool					m_splitterDivided = false;
};

#endif // KorSimulationViewH
