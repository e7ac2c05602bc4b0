/*
 * Holds the pointers to the controls of the material editor and declares the functions that build
 * them; it keeps no material data itself. setupUi has to run first, because nothing else here
 * gives the pointers a value. The editor's update methods then copy a material into these controls
 * and its store methods read them back, so both directions rely on the same members. The private
 * helpers split the building by pane and page.
 */
#ifndef KorMaterialEditWidgetFormH
#define KorMaterialEditWidgetFormH

#include <QCoreApplication>

class KorMaterialChartTableWidget;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace Panelo {
	class LanguageStringEditWidget1;
}

/*! The controls of the material editor widget, built in code with their object names. */
class KorMaterialEditWidgetForm {
	// Provides tr() without deriving from QObject. Texts are looked up under the editor's class
	// name, so another context here would lose their translations.
	Q_DECLARE_TR_FUNCTIONS(KorMaterialEditWidget)
public:
	/*! Builds every control as child of the widget. */
	void setupUi(QWidget * widget);

	QSplitter *								splitter;
	Panelo::LanguageStringEditWidget1 *		widgetMaterialName;
	QComboBox *								comboBoxCategoryFirst;
	QLabel *								labelCapabilityPixmap;
	QPushButton *							pushButtonCheck;
	QCheckBox *								checkBoxShowAllBasicParameter;
	QTableWidget *							tableWidgetBasicProperties;

	QCheckBox *								checkBoxWaterTight;
	QCheckBox *								checkBoxVaporTight;
	QCheckBox *								checkBoxAir;
	QCheckBox *								checkBoxAirTight;
	QCheckBox *								checkBoxWood;
	QCheckBox *								checkBoxWoodBased;
	QCheckBox *								checkBoxFoil;
	QCheckBox *								checkBoxLiquid;
	QCheckBox *								checkBoxLiquidTransportRequiresGravity;

	QTabWidget *							tabWidget;

	// identification
	Panelo::LanguageStringEditWidget1 *		widgetMaterialProducer;
	Panelo::LanguageStringEditWidget1 *		widgetMaterialProductID;
	Panelo::LanguageStringEditWidget1 *		widgetMaterialSource;
	QTabWidget *							tabWidgetComment;
	// The pages are kept because the editor asks tabWidgetComment for the index of tabEnglish: -1
	// means the page is not in the tab widget, and the English text is then neither loaded nor
	// stored.
	QWidget *								tabCurrent;
	QWidget *								tabEnglish;
	QWidget *								tab3rdLanguage;
	QPlainTextEdit *						plainTextEditCommentCurrentLang;
	QPlainTextEdit *						plainTextEditCommentEnglish;
	QPlainTextEdit *						plainTextEditComment3rdLang;
	// The minimum date of these three edits stands for "no date", so it must lie outside the dates
	// a material can really have.
	QDateEdit *								dateEditNormal;
	QDateEdit *								dateEditProduction;
	QDateEdit *								dateEditSampling;

	// extended identification
	Panelo::LanguageStringEditWidget1 *		widgetMaterialDisplayName;
	QPlainTextEdit *						plainTextEditShortProductDescription;
	QPlainTextEdit *						plainTextEditManufacturerNotes;
	QLineEdit *								lineEditMaterialImage;
	QLabel *								labelMaterialImagePreview;
	QLineEdit *								lineEditInvestigator;
	QLineEdit *								lineEditSampleID;
	// The entries carry the stored number as item data, so they can be reordered without changing
	// what a material holds. The same goes for the frost damage and hatching selectors.
	QComboBox *								comboBoxSamplingMethod;
	QLineEdit *								lineEditCountry;
	Panelo::LanguageStringEditWidget1 *		widgetSamplingContext;
	Panelo::LanguageStringEditWidget1 *		widgetTestedVariant;
	Panelo::LanguageStringEditWidget1 *		widgetSamplePreparation;
	Panelo::LanguageStringEditWidget1 *		widgetSampleCondition;
	Panelo::LanguageStringEditWidget1 *		widgetPerformedTests;
	Panelo::LanguageStringEditWidget1 *		widgetTestReportID;
	QLineEdit *								lineEditUDirection;
	QLineEdit *								lineEditVDirection;
	QLineEdit *								lineEditWDirection;
	Panelo::LanguageStringEditWidget1 *		widgetUpdates;
	QPlainTextEdit *						plainTextEditUseNotes;
	QPlainTextEdit *						plainTextEditSimulationInputNotes;
	QLineEdit *								lineEditCopyright;
	QLineEdit *								lineEditSignatureSource;
	QLineEdit *								lineEditDataSheetSource;
	// A spin box keeps its value within its own range, so the range must cover what a material can
	// hold for the number to come back unchanged.
	QSpinBox *								spinBoxDeprecatedState;
	QSpinBox *								spinBoxAquisitionID;
	QComboBox *								comboBoxFrostDamageCheck;
	QSpinBox *								spinBoxQualityFlags;
	QComboBox *								comboBoxHatchingType;
	// Each item carries its type number under Qt::UserRole; the numbers of the checked items
	// become the material's list of types.
	QListWidget *							listWidgetDBTypes;

	// function sections
	QComboBox *								comboBoxThermalTransportType;
	KorMaterialChartTableWidget *			widgetThermalTransport;
	QRadioButton *							radioButtonThermalStorageNoModel;
	QRadioButton *							radioButtonThermalStorageFunction;
	KorMaterialChartTableWidget *			widgetThermalStorage;
	QComboBox *								comboBoxMoistureStorageType;
	KorMaterialChartTableWidget *			widgetMoistureStorage;
	QComboBox *								comboBoxVaporTransportType;
	KorMaterialChartTableWidget *			widgetVaporTransport;
	QComboBox *								comboBoxLiquidTransportType;
	KorMaterialChartTableWidget *			widgetLiquidTransport;
	QComboBox *								comboBoxAirTransportType;
	KorMaterialChartTableWidget *			widgetAirTransport;
	QComboBox *								comboBoxIceCalculationType;
	KorMaterialChartTableWidget *			widgetIceCalculation;

private:
	void setupCoreProperties(QWidget * pane);
	QWidget * setupIdentificationPage();
	QWidget * setupExtendedIdentificationPage();
	/*! A section page: "Function type:" with the selector in row 0, the editor in row 1. */
	QWidget * setupSectionPage(const char * name, QWidget * selector, KorMaterialChartTableWidget *& editor,
		const char * editorName);
	QComboBox * comboBox(const char * name);
};

#endif // KorMaterialEditWidgetFormH
