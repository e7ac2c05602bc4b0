#ifndef KorInterfaceEditWidgetIndoorWTA2025H
#define KorInterfaceEditWidgetIndoorWTA2025H

#include <vector>

#include "KorInterfaceEditWidgetBase.h"

namespace Ui {
	class KorInterfaceEditWidgetIndoorWTA2025;
}

/*! Editor of an indoor interface with the adaptive indoor climate model of WTA 6-2 (2025): the
	indoor temperature follows the outdoor temperature between 21 and 25 °C (optionally capped in
	summer), the indoor humidity is the outdoor vapour density plus a moisture load that falls
	with the outdoor temperature, in one of four moisture-load classes. Built like the WTA 2014
	editor: design curves and a preview of the generated indoor climate. Every input but the class
	and the summer cap shows the model's own value, read-only: a run takes no limit and no
	exchange coefficient from the interface.
	An interface that holds the user-defined class (which this model does not offer) is shown and
	stored with the class IndoorWTANormalLoad, whose loads the model applies to it.
*/
class KorInterfaceEditWidgetIndoorWTA2025 : public KorInterfaceEditWidgetBase {
	Q_OBJECT
public:
	explicit KorInterfaceEditWidgetIndoorWTA2025(QWidget * parent = nullptr);
	~KorInterfaceEditWidgetIndoorWTA2025() override;

	void populateUi(const KORVINA::Interface & iface) override;
	void storeInterface(KORVINA::Interface & iface) override;
	bool checkInput() override;

	/*! Checks the summer cap, selects the class IndoorWTANormalp5Load and refills the inputs. */
	void resetDefaults();
	/*! Draws the design curves and runs the generated climate preview. */
	void updateWTAIndoorView();
	/*! Shows or hides the three time-series charts. */
	void setExtraChartsVisible(bool visible);

private slots:
	void on_comboBoxWTAModelType_currentIndexChanged(int index);
	void on_lineEditWTATemperHigh_editingFinished();

private:
	/*! The number inputs in the order checkInput() tests them. */
	std::vector<Panelo::ValidatingLineEdit *> inputs() const;
	Ui::KorInterfaceEditWidgetIndoorWTA2025 *	m_ui;
	/*! The interface last given to populateUi() (not owned). */
	const KORVINA::Interface *					m_interface = nullptr;
	/*! True while populateUi() fills the page. */
	bool										m_populating = false;
	/*! True while the page judges its inputs (a box moves the focus and so ends edits) and while an
		edit that what comes next judges has ended: the preview then shows no box of its own. */
	bool										m_boxHeldBack = false;
	GRAFO::LineSeriesContentModel *				m_chartModelTemperature;
	GRAFO::LineSeriesContentModel *				m_chartModelMoistureLoad;
	GRAFO::LineSeriesContentModel *				m_chartModelIndoorT;
	GRAFO::LineSeriesContentModel *				m_chartModelIndoorRH;
	GRAFO::LineSeriesContentModel *				m_chartModelVaporPressure;
};

#endif // KorInterfaceEditWidgetIndoorWTA2025H
