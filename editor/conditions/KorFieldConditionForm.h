#ifndef KorFieldConditionFormH
#define KorFieldConditionFormH

#include <QString>

class QComboBox;
class QCheckBox;
class QDialog;
class QDialogButtonBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
class KorCCSelectorWidget;

namespace Panelo {
	class ValidatingLineEdit;
}

/*! The widgets of the field-condition editor: the specification group (name, type, schedule),
	the stacked widget with one page per field-condition type and the button box. All widgets
	carry object names, so that the dialog's slots connect by name. */
class KorFieldConditionForm {
public:
	/*! Builds every widget on the dialog. */
	void setupUi(QDialog * dialog);

	QGroupBox *						groupBoxSpecification;
	QLineEdit *						lineEditName;
	QComboBox *						comboBoxType;
	QComboBox *						comboBoxSchedule;
	QPushButton *					pushButtonEditSchedule;
	QStackedWidget *				stackedWidget;
	QDialogButtonBox *				buttonBox;

	// energy source
	QWidget *						pageEnergySource;
	QRadioButton *					radioButtonEnergySourceDensity;
	QRadioButton *					radioButtonEnergySourcePower;
	KorCCSelectorWidget *			widgetCCSelectEnergySource;
	QComboBox *						comboBoxEneSourceSensorTemperature;
	QLabel *						labelEditEnergySourceLimitT;
	Panelo::ValidatingLineEdit *	lineEditEnergySourceLimitT;
	QLabel *						labelEditEnergySourceLimitDeltaT;
	Panelo::ValidatingLineEdit *	lineEditEnergySourceLimitDeltaT;

	// moisture source
	QWidget *						pageMoistureSource;
	QRadioButton *					radioButtonMoistureSourceDensity;
	QRadioButton *					radioButtonMoistureMassFlow;
	KorCCSelectorWidget *			widgetCCSelectMoistureSource;
	QCheckBox *						checkBoxMoistureSourceDefaultMinimum;
	QLabel *						labelUserDefinedMinimum;
	Panelo::ValidatingLineEdit *	lineEditMoistureSourceDefaultMinimum;
	QCheckBox *						checkBoxMoistureSourceDefaultMaximum;
	QLabel *						labelUserDefinedMaximum;
	Panelo::ValidatingLineEdit *	lineEditMoistureSourceDefaultMaximum;

	// long-wave radiation: per axis X, Y, Z the check box, then the captions and edits of
	// the sides left, right, bottom, top, back, front
	QWidget *						pageLWRadiation;
	QCheckBox *						checkBoxDirection[3];
	QLabel *						labelCaptionEmission[6];
	Panelo::ValidatingLineEdit *	lineEditEmissionCoefficient[6];

	// air change
	QWidget *						pageAirChange;
	QRadioButton *					radioButtonAirChangeRate;
	QRadioButton *					radioButtonAirVolumeFlow;
	KorCCSelectorWidget *			widgetCCSelectAirChange;

	// convective (leakage) moisture source
	QWidget *						pageWTAConvection;
	KorCCSelectorWidget *			widgetCCSelectWTAConvection;
	Panelo::ValidatingLineEdit *	lineEdit_WTAConvectionKCL;
	Panelo::ValidatingLineEdit *	lineEdit_WTAConvectionBuildingHeight;
	Panelo::ValidatingLineEdit *	lineEdit_WTAConvectionMechPressure;
	QRadioButton *					radioButton_WTAConvDirection[3];

	// ground-water flow
	QWidget *						pageMediaFlow;
	KorCCSelectorWidget *			widgetCCSelectGroundWaterFlow;
	QComboBox *						comboBoxGroundWaterFlowDirections;

	// pollutant source
	QWidget *						pageVOCSource;
	KorCCSelectorWidget *			widgetCCSelectVOCSource;

	// rain source
	QWidget *						pageRainSource;
	QComboBox *						comboBoxRainSourceInterface;
	Panelo::ValidatingLineEdit *	lineEditRainSourceFraction;
	QRadioButton *					radioButton_RainSourceDirection[3];

	// heat exchanger
	QWidget *						pageHeatExchanger;
	KorCCSelectorWidget *			widgetCCSelectHeatExchangerTemperature;
	Panelo::ValidatingLineEdit *	lineEditHeatExchangerTransferCoefficient;

	// water convection
	QWidget *						pageWaterConvection;
	Panelo::ValidatingLineEdit *	lineEditWaterConvectionDampingFactor;
	Panelo::ValidatingLineEdit *	lineEditWaterConvectionPhysicalHeight;

	// volume absorption
	QWidget *						pageVolumeAbsorption;
	KorCCSelectorWidget *			widgetCCSelectVolumeAbsorptionShortwaveRadiation;
	Panelo::ValidatingLineEdit *	lineEditVolumeAbsorptionSurfaceReflection;
	Panelo::ValidatingLineEdit *	lineEditVolumeAbsorptionExtinction;
	Panelo::ValidatingLineEdit *	lineEditVolumeAbsorptionExtinction2;
	Panelo::ValidatingLineEdit *	lineEditVolumeAbsorptionExtinction2Weight;
	QComboBox *						comboBoxVolumeAbsorptionFlowDirections;

private:
	void setupEnergySourcePage();
	void setupMoistureSourcePage();
	void setupLWRadiationPage();
	void setupAirChangePage();
	void setupWTAConvectionPage();
	void setupMediaFlowPage();
	void setupVOCSourcePage();
	void setupRainSourcePage();
	void setupHeatExchangerPage();
	void setupWaterConvectionPage();
	void setupVolumeAbsorptionPage();

	/*! A new page with a vertical layout without margins, added to the stacked widget. */
	QVBoxLayout * addPage(QWidget *& page, const char * name);
	/*! A group box with a title on the page's layout. */
	QGroupBox * addGroupBox(QVBoxLayout * pageLayout, const char * name, const QString & title);
	/*! A label with object name and text. */
	QLabel * label(QWidget * parent, const char * name, const QString & text);
	/*! A validating line edit with object name. */
	Panelo::ValidatingLineEdit * valueEdit(QWidget * parent, const char * name);
	/*! A selector with object name. */
	KorCCSelectorWidget * selector(QWidget * parent, const char * name);
	/*! A radio button with object name and text. */
	QRadioButton * radio(QWidget * parent, const char * name, const QString & text);

	QDialog * m_dialog = nullptr;
};

#endif // KorFieldConditionFormH
