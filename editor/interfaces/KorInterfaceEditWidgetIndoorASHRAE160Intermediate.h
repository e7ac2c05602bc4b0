#ifndef KorInterfaceEditWidgetIndoorASHRAE160IntermediateH
#define KorInterfaceEditWidgetIndoorASHRAE160IntermediateH

#include <KORVINA/InterfaceDataBase.h>

#include "KorInterfaceEditWidgetBase.h"

namespace Ui {
	class KorInterfaceEditWidgetIndoorASHRAE160Intermediate;
}

namespace GRAFO {
	class LineSeriesContentModel;
}

/*! Editor of an indoor interface with the intermediate indoor model of ASHRAE Standard 160:
	indoor humidity from the outdoor vapour pressure, the moisture generated in the residence
	(bedrooms or a user moisture load) and the ventilation, with building volume, jetted tub, air
	conditioning, dehumidification and the surface coefficients. Previews the indoor climate
	generated from the location climate.
*/
class KorInterfaceEditWidgetIndoorASHRAE160Intermediate : public KorInterfaceEditWidgetBase {
	Q_OBJECT
public:
	explicit KorInterfaceEditWidgetIndoorASHRAE160Intermediate(QWidget * parent = nullptr);
	~KorInterfaceEditWidgetIndoorASHRAE160Intermediate() override;

	void populateUi(const KORVINA::Interface & iface) override;
	void storeInterface(KORVINA::Interface & iface) override;
	bool checkInput() override;

	/*! Back to the model's defaults; updates the preview. */
	void resetDefaults();
	/*! Runs the generated climate preview. */
	void updateASHRAE160View();

private slots:
	void onInputEdited();
	void on_checkBoxAirConditioning_clicked();
	void on_comboBoxOccupancyType_currentIndexChanged(int index);
	void on_comboBoxVentilationMode_currentIndexChanged(int index);
	void on_checkBoxDehumidification_clicked();
	void on_spinBoxBedrooms_valueChanged(int value);
	void on_checkBoxJettedTub_clicked();

private:
	/*! The model's defaults in the units the form shows (g/h, %). */
	static KORVINA::InterfaceDataIndoorASHRAE160Intermediate defaultData();
	/*! m_data from the interface's selectors, flags and parameters, defaults for the rest. */
	void readInterfaceData(const KORVINA::Interface & iface);
	/*! The form's values into m_data. */
	void readForm();
	/*! Shows m_data in the form (selectors with their signals blocked) and applies the enabling rules. */
	void showData();
	/*! Index of the first invalid input in use in checking order, -1 when all are valid; with
		judgedOnly only the inputs their own rule judges count (see judgedByField()). */
	int firstInvalidInput(bool judgedOnly);
	bool isUserDefinedVentilation() const;
	bool isUserDefinedMoistureLoad() const;
	void setChartsVisible(bool visible);
	void updateAirConditioning();
	void updateDehumidification();
	void updateOccupancy();
	void updateVentilation();
	/*! Shows the stored number of bedrooms as a run takes it (truncated to a count), also one
		beyond the box's range of 1 to 20, which then widens to hold it; a number no box holds
		shows as its text. */
	void showBedrooms(double stored);
	/*! Marks the bedroom box while it shows a count beyond 1 to 20, as the other fields mark a
		value beyond their range. */
	void updateBedroomsMark();
	/*! False for a count typed or stepped to beyond 1 to 20 in the enabled box; a box left as it
		shows the stored count is judged by the solver's check (see judgedByField()). */
	bool bedroomsValid() const;
	/*! The message of the bedroom box's range. */
	static QString bedroomsRule();

	Ui::KorInterfaceEditWidgetIndoorASHRAE160Intermediate *	m_ui;
	/*! The form's values in display units. */
	KORVINA::InterfaceDataIndoorASHRAE160Intermediate		m_data;
	/*! The number of bedrooms the record holds (the default for a new one), as stored. */
	double													m_storedBedrooms = 1;
	GRAFO::LineSeriesContentModel *							m_chartModelIndoorT;
	GRAFO::LineSeriesContentModel *							m_chartModelIndoorRH;
};

#endif // KorInterfaceEditWidgetIndoorASHRAE160IntermediateH
