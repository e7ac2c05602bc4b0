/*
 * Builds the widget tree of the field-condition dialog in code: a specification block on top, a
 * stack of parameter pages in the middle and a button row below. setupUi() is the entry point; it
 * creates the stack first and then runs one setup method per page, and these share a few small
 * factory methods that name and parent the controls. Controls needed later are kept in member
 * pointers, while plain captions stay reachable just by object name. The widgets belong to the
 * dialog through Qt's parent chain, so the pointers must not be deleted here and are valid only
 * while the dialog lives. No record is read or stored; this code sets up the layout and a few
 * starting states.
 */
#include "KorFieldConditionForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <Panelo/ValidatingLineEdit.h>

#include "KorCCSelectorWidget.h"

namespace {

/*! The form's texts are translated in the context of the dialog. */
QString tr(const char * text) {
	// The context string has to equal the context in the translation files, and the text itself is
	// the lookup key. A reworded text therefore appears untranslated until its translation entry
	// is updated too.
	return QCoreApplication::translate("KorFieldConditionEditDialog", text);
}

/*! A check box with object name and text. */
QCheckBox * checkBox(QWidget * parent, const char * name, const QString & text) {
	// The parent owns the box from the start, but nothing places it: the caller still has to add
	// it to a layout, or it would sit unplaced in the parent's top left corner.
	QCheckBox * box = new QCheckBox(text, parent);
	box->setObjectName(name);
	return box;
}

/*! Three radio buttons X, Y, Z side by side in a layout. */
QHBoxLayout * axisRow(QRadioButton * buttons[3]) {
	// The row is created without a parent, so it must be handed to addLayout() of another layout,
	// which then takes ownership. The buttons already have their group box as parent when they
	// arrive here.
	QHBoxLayout * row = new QHBoxLayout;
	for (int i = 0; i < 3; ++i)
		row->addWidget(buttons[i]);
	// The stretch behind the last button takes the spare width, which keeps the three buttons
	// together at the left instead of spreading them.
	row->addStretch(1);
	return row;
}

} // namespace


// Creates the whole content of the dialog. Call it once per dialog: the main layout is installed
// on the dialog, and Qt refuses a second top-level layout on the same widget.
void KorFieldConditionForm::setupUi(QDialog * dialog) {
	m_dialog = dialog;
	// A name the caller has already set is kept; the default is used only for an empty one.
	if (dialog->objectName().isEmpty())
		dialog->setObjectName("KorFieldConditionEditDialog");
	dialog->setWindowTitle(tr("Field condition"));
	dialog->resize(868, 563);

	QVBoxLayout * mainLayout = new QVBoxLayout(dialog);

	groupBoxSpecification = new QGroupBox(tr("Specification"), dialog);
	groupBoxSpecification->setObjectName("groupBoxSpecification");
	QGridLayout * grid = new QGridLayout(groupBoxSpecification);
	grid->addWidget(label(groupBoxSpecification, "labelName", tr("Name:")), 0, 0);
	lineEditName = new QLineEdit(groupBoxSpecification);
	// Object names are more than labels. Names such as comboBoxType or pushButtonEditSchedule
	// match dialog slots like on_comboBoxType_currentIndexChanged, the pattern Qt uses to connect
	// slots by name, so a control and its slot have to be renamed together.
	lineEditName->setObjectName("lineEditName");
	grid->addWidget(lineEditName, 0, 1);
	grid->addWidget(label(groupBoxSpecification, "labelType", tr("Type:")), 1, 0);
	// The combo box gets no entries here. Whoever fills it has to keep the entries in step with
	// the page order built below.
	comboBoxType = new QComboBox(groupBoxSpecification);
	comboBoxType->setObjectName("comboBoxType");
	grid->addWidget(comboBoxType, 1, 1);
	grid->addWidget(label(groupBoxSpecification, "label", tr("Schedule:")), 2, 0);
	QHBoxLayout * scheduleRow = new QHBoxLayout;
	comboBoxSchedule = new QComboBox(groupBoxSpecification);
	comboBoxSchedule->setObjectName("comboBoxSchedule");
	// Being editable, the box can hold text that matches no entry, so code reading it must not
	// rely on the current index alone.
	comboBoxSchedule->setEditable(true);
	// The expanding policy gives the spare width of the row to the combo box, while the button
	// beside it stays at its natural size.
	comboBoxSchedule->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
	scheduleRow->addWidget(comboBoxSchedule);
	pushButtonEditSchedule = new QPushButton(tr("Edit..."), groupBoxSpecification);
	pushButtonEditSchedule->setObjectName("pushButtonEditSchedule");
	scheduleRow->addWidget(pushButtonEditSchedule);
	grid->addLayout(scheduleRow, 2, 1);
	grid->setColumnStretch(1, 1);
	mainLayout->addWidget(groupBoxSpecification);

	stackedWidget = new QStackedWidget(dialog);
	stackedWidget->setObjectName("stackedWidget");
	stackedWidget->setContentsMargins(0, 0, 0, 0);
	// The stretch factor of 1 lets the stack take the extra height when the dialog grows; the
	// specification block and the buttons, added with factor 0, keep theirs.
	mainLayout->addWidget(stackedWidget, 1);

	// The order of these calls fixes the page indexes, because each call appends one page: energy
	// source is 0, moisture source 1, and volume absorption, the eleventh, 10. Moving a call or
	// inserting a page shifts the index of those after it, which code that selects pages by index
	// must follow. The stack has to exist before the first call, since addPage() appends to it.
	setupEnergySourcePage();
	setupMoistureSourcePage();
	setupLWRadiationPage();
	setupAirChangePage();
	setupWTAConvectionPage();
	setupMediaFlowPage();
	setupVOCSourcePage();
	setupRainSourcePage();
	setupHeatExchangerPage();
	setupWaterConvectionPage();
	setupVolumeAbsorptionPage();

	buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, dialog);
	buttonBox->setObjectName("buttonBox");
	mainLayout->addWidget(buttonBox);
	// accept() is virtual, so this connection through the base class still runs the dialog's
	// override with its checks, and OK closes the dialog only if they pass. The Help button emits
	// neither accepted nor rejected; it is noticed through the box's clicked or helpRequested
	// signal.
	QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
	QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
}


// Page with a choice between two climate quantities, the selector for the chosen one, and the
// optional limit by a temperature sensor.
void KorFieldConditionForm::setupEnergySourcePage() {
	QVBoxLayout * page = addPage(pageEnergySource, "pageEnergySource");
	QGroupBox * climate = addGroupBox(page, "groupBoxClimateEnergySource", tr("Climate data"));
	QVBoxLayout * climateLayout = new QVBoxLayout(climate);
	radioButtonEnergySourceDensity = radio(climate, "radioButtonEnergySourceDensity", tr("Source density"));
	// The two radio buttons exclude each other because they share the parent group box, so no
	// QButtonGroup is needed. setChecked() does not emit clicked, so this default does not reach a
	// slot bound to that signal; the selector row that fits it has to be set separately.
	radioButtonEnergySourceDensity->setChecked(true);
	radioButtonEnergySourcePower = radio(climate, "radioButtonEnergySourcePower", tr("Source (Power)"));
	QHBoxLayout * radios = new QHBoxLayout;
	radios->addWidget(radioButtonEnergySourceDensity);
	radios->addWidget(radioButtonEnergySourcePower);
	radios->addStretch(1);
	climateLayout->addLayout(radios);
	widgetCCSelectEnergySource = selector(climate, "widgetCCSelectEnergySource");
	climateLayout->addWidget(widgetCCSelectEnergySource);

	// The object name mentions moisture, but the box belongs to the energy source page. The suffix
	// keeps it distinct from the parameter box of the moisture page, which matters for lookups by
	// name.
	QGroupBox * para = addGroupBox(page, "groupBoxParameterMoistureSource_2", tr("Parameter"));
	QGridLayout * grid = new QGridLayout(para);
	// The grid has three columns for caption, edit and unit. A span of one row and three columns
	// lets this long text run across them without widening the caption column.
	grid->addWidget(label(para, "label_9", tr("Temperature sensor output (if empty, energy source won't be limited):")), 0, 0, 1, 3);
	comboBoxEneSourceSensorTemperature = new QComboBox(para);
	comboBoxEneSourceSensorTemperature->setObjectName("comboBoxEneSourceSensorTemperature");
	grid->addWidget(comboBoxEneSourceSensorTemperature, 1, 0, 1, 3);
	// This caption is kept in a member, unlike the unit label beside it, so that it can be changed
	// together with its edit after setup.
	labelEditEnergySourceLimitT = label(para, "labelEditEnergySourceLimitT", tr("Temperature limit:"));
	grid->addWidget(labelEditEnergySourceLimitT, 2, 0);
	lineEditEnergySourceLimitT = valueEdit(para, "lineEditEnergySourceLimitT");
	grid->addWidget(lineEditEnergySourceLimitT, 2, 1);
	// The unit is fixed text and not linked to the edit. If the unit in which the field shows its
	// value changes, this label has to be changed as well.
	grid->addWidget(label(para, "label_7", "C"), 2, 2);
	labelEditEnergySourceLimitDeltaT = label(para, "labelEditEnergySourceLimitDeltaT", tr("Control tolerance:"));
	grid->addWidget(labelEditEnergySourceLimitDeltaT, 3, 0);
	lineEditEnergySourceLimitDeltaT = valueEdit(para, "lineEditEnergySourceLimitDeltaT");
	grid->addWidget(lineEditEnergySourceLimitDeltaT, 3, 1);
	grid->addWidget(label(para, "label_8", "K"), 3, 2);
	grid->setColumnStretch(1, 1);
	page->addStretch(1);
}


// Page with the same radio pair and selector as the energy source, followed by two blocks of equal
// shape: rows 0 to 2 hold the minimum, rows 3 to 5 the maximum.
void KorFieldConditionForm::setupMoistureSourcePage() {
	QVBoxLayout * page = addPage(pageMoistureSource, "pageMoistureSource");
	QGroupBox * climate = addGroupBox(page, "groupBoxClimateMoistureSource", tr("Climate data"));
	QVBoxLayout * climateLayout = new QVBoxLayout(climate);
	radioButtonMoistureSourceDensity = radio(climate, "radioButtonMoistureSourceDensity", tr("Moisture source density"));
	radioButtonMoistureSourceDensity->setChecked(true);
	radioButtonMoistureMassFlow = radio(climate, "radioButtonMoistureMassFlow", tr("Moisture mass flow"));
	QHBoxLayout * radios = new QHBoxLayout;
	radios->addWidget(radioButtonMoistureSourceDensity);
	radios->addWidget(radioButtonMoistureMassFlow);
	radios->addStretch(1);
	climateLayout->addLayout(radios);
	widgetCCSelectMoistureSource = selector(climate, "widgetCCSelectMoistureSource");
	climateLayout->addWidget(widgetCCSelectMoistureSource);

	QGroupBox * para = addGroupBox(page, "groupBoxParameterMoistureSource", tr("Parameter"));
	QGridLayout * grid = new QGridLayout(para);
	grid->addWidget(label(para, "label_5", tr("Minimum moisture content for negative moisture source")), 0, 0, 1, 3);
	// The check box starts unchecked and the edit below it enabled. Nothing here links the two, so
	// their states have to be set together when the page is filled and when the box is clicked.
	checkBoxMoistureSourceDefaultMinimum = checkBox(para, "checkBoxMoistureSourceDefaultMinimum", tr("Default minimum"));
	grid->addWidget(checkBoxMoistureSourceDefaultMinimum, 1, 0, 1, 3);
	labelUserDefinedMinimum = label(para, "labelUserDefinedMinimum", tr("User defined"));
	grid->addWidget(labelUserDefinedMinimum, 2, 0);
	lineEditMoistureSourceDefaultMinimum = valueEdit(para, "lineEditMoistureSourceDefaultMinimum");
	grid->addWidget(lineEditMoistureSourceDefaultMinimum, 2, 1);
	grid->addWidget(label(para, "label_3", "m3/m3"), 2, 2);
	grid->addWidget(label(para, "label_6", tr("Maximum moisture content for positive moisture source")), 3, 0, 1, 3);
	checkBoxMoistureSourceDefaultMaximum = checkBox(para, "checkBoxMoistureSourceDefaultMaximum", tr("Default maximum"));
	grid->addWidget(checkBoxMoistureSourceDefaultMaximum, 4, 0, 1, 3);
	labelUserDefinedMaximum = label(para, "labelUserDefinedMaximum", tr("User defined"));
	grid->addWidget(labelUserDefinedMaximum, 5, 0);
	lineEditMoistureSourceDefaultMaximum = valueEdit(para, "lineEditMoistureSourceDefaultMaximum");
	grid->addWidget(lineEditMoistureSourceDefaultMaximum, 5, 1);
	grid->addWidget(label(para, "label_4", "m3/m3"), 5, 2);
	grid->setColumnStretch(1, 1);
	page->addStretch(1);
}


// Page without climate data: one check box per axis, each followed by the coefficients of the two
// sides on that axis.
void KorFieldConditionForm::setupLWRadiationPage() {
	QVBoxLayout * page = addPage(pageLWRadiation, "pageLWRadiation");
	QGroupBox * box = addGroupBox(page, "groupBoxLWEmission", tr("Long-wave radiation emission coefficients"));
	QGridLayout * grid = new QGridLayout(box);
	// The arrays are parallel: entry i of the side names, texts and edits means the same side.
	// Sides are ordered in pairs by axis, so 0 and 1 belong to X, 2 and 3 to Y, 4 and 5 to Z.
	// Reordering one array alone would put a caption beside the wrong coefficient.
	const char * const checkNames[3] = { "checkBox_XDirection", "checkBox_YDirection", "checkBox_ZDirection" };
	const QString checkTexts[3] = { tr("X-Direction"), tr("Y-Direction"), tr("Z-Direction") };
	const char * const captionNames[6] = { "labelCaptionLeftEmission", "labelCaptionRightEmission",
		"labelCaptionBottomEmission", "labelCaptionTopEmission", "labelCaptionBackEmission", "labelCaptionFrontEmission" };
	const QString captionTexts[6] = { tr("Left side [-]:"), tr("Right side [-]:"), tr("Bottom side [-]:"),
		tr("Top side [-]:"), tr("Back side [-]:"), tr("Front side [-]:") };
	const char * const editNames[6] = { "lineEdit_LeftEmissionCoefficient", "lineEdit_RightEmissionCoefficient",
		"lineEdit_BottomEmissionCoefficient", "lineEdit_TopEmissionCoefficient",
		"lineEdit_BackEmissionCoefficient", "lineEdit_FrontEmissionCoefficient" };
	// Each axis takes three grid rows, the check box and its two sides. For Y, axis is 1: the
	// check box goes to row 3, and the sides 2 (bottom) and 3 (top) go to rows 4 and 5. For Z the
	// rows are 6, 7 and 8.
	for (int axis = 0; axis < 3; ++axis) {
		checkBoxDirection[axis] = checkBox(box, checkNames[axis], checkTexts[axis]);
		grid->addWidget(checkBoxDirection[axis], 3 * axis, 0, 1, 2);
		for (int side = 2 * axis; side < 2 * axis + 2; ++side) {
			const int row = 3 * axis + 1 + side - 2 * axis;
			labelCaptionEmission[side] = label(box, captionNames[side], captionTexts[side]);
			grid->addWidget(labelCaptionEmission[side], row, 0);
			lineEditEmissionCoefficient[side] = valueEdit(box, editNames[side]);
			grid->addWidget(lineEditEmissionCoefficient[side], row, 1);
		}
	}
	grid->setColumnStretch(1, 1);
	page->addStretch(1);
}


// Page with a radio pair and a selector but no parameter box. As on the source pages, the first
// button is the default and the shared parent makes the pair exclusive.
void KorFieldConditionForm::setupAirChangePage() {
	QVBoxLayout * page = addPage(pageAirChange, "pageAirChange");
	QGroupBox * climate = addGroupBox(page, "groupBoxClimateDataAirChange", tr("Climate data"));
	QVBoxLayout * climateLayout = new QVBoxLayout(climate);
	radioButtonAirChangeRate = radio(climate, "radioButtonAirChangeRate", tr("Air change rate"));
	radioButtonAirChangeRate->setChecked(true);
	radioButtonAirVolumeFlow = radio(climate, "radioButtonAirVolumeFlow", tr("Air volume flow"));
	QHBoxLayout * radios = new QHBoxLayout;
	radios->addWidget(radioButtonAirChangeRate);
	radios->addWidget(radioButtonAirVolumeFlow);
	radios->addStretch(1);
	climateLayout->addLayout(radios);
	widgetCCSelectAirChange = selector(climate, "widgetCCSelectAirChange");
	climateLayout->addWidget(widgetCCSelectAirChange);
	page->addStretch(1);
}


void KorFieldConditionForm::setupWTAConvectionPage() {
	QVBoxLayout * page = addPage(pageWTAConvection, "pageWTAConvection");
	QGroupBox * climate = addGroupBox(page, "groupBoxClimateWTAConvection", tr("Climate data"));
	QVBoxLayout * climateLayout = new QVBoxLayout(climate);
	widgetCCSelectWTAConvection = selector(climate, "widgetCCSelectWTAConvection");
	climateLayout->addWidget(widgetCCSelectWTAConvection);

	QGroupBox * para = addGroupBox(page, "groupBoxParameterWTAConvection", tr("Parameter"));
	QGridLayout * grid = new QGridLayout(para);
	// The curly quotes are written as escapes. translate() reads the source text as UTF-8, so the
	// compiler has to encode narrow strings as UTF-8 for the quotes to appear and the translation
	// to be found.
	grid->addWidget(label(para, "label_CaptionQ50",
		tr("Air permeance of the \u201cmoisture leaks\u201d of the component [m3/m2hPa]:")), 0, 0);
	lineEdit_WTAConvectionKCL = valueEdit(para, "lineEdit_WTAConvectionKCL");
	grid->addWidget(lineEdit_WTAConvectionKCL, 0, 1);
	grid->addWidget(label(para, "label_CaptionBuildingHeight",
		tr("Height of the continuous air space in building [m]:")), 1, 0);
	lineEdit_WTAConvectionBuildingHeight = valueEdit(para, "lineEdit_WTAConvectionBuildingHeight");
	grid->addWidget(lineEdit_WTAConvectionBuildingHeight, 1, 1);
	grid->addWidget(label(para, "label_CaptionMechPressure",
		tr("Pressure difference due to mechanical ventilation systems [Pa]:")), 2, 0);
	lineEdit_WTAConvectionMechPressure = valueEdit(para, "lineEdit_WTAConvectionMechPressure");
	grid->addWidget(lineEdit_WTAConvectionMechPressure, 2, 1);
	grid->addWidget(label(para, "label_2", tr("Air flow direction")), 3, 0);
	// Index 0, 1 and 2 stand for X, Y and Z. None of the three is checked here, so "no direction
	// chosen" is a possible state that readers of the array must handle. Once one is checked, a
	// click can move the choice but not clear it.
	radioButton_WTAConvDirection[0] = radio(para, "radioButton_WTAConvXDirection", tr("X-Direction"));
	radioButton_WTAConvDirection[1] = radio(para, "radioButton_WTAConvYDirection", tr("Y-Direction"));
	radioButton_WTAConvDirection[2] = radio(para, "radioButton_WTAConvZDirection", tr("Z-Direction"));
	grid->addLayout(axisRow(radioButton_WTAConvDirection), 3, 1);
	grid->setColumnStretch(1, 1);
	page->addStretch(1);
}


void KorFieldConditionForm::setupMediaFlowPage() {
	QVBoxLayout * page = addPage(pageMediaFlow, "pageMediaFlow");
	QGroupBox * climate = addGroupBox(page, "groupBoxClimateGroundWaterFlow", tr("Climate data"));
	QVBoxLayout * climateLayout = new QVBoxLayout(climate);
	widgetCCSelectGroundWaterFlow = selector(climate, "widgetCCSelectGroundWaterFlow");
	climateLayout->addWidget(widgetCCSelectGroundWaterFlow);

	QGroupBox * para = addGroupBox(page, "groupBoxParameterGroundWaterFlow", tr("Parameter"));
	QGridLayout * grid = new QGridLayout(para);
	grid->addWidget(label(para, "label_CaptionQ50_2", tr("Flow direction:")), 0, 0);
	// Created without entries, so the current index is -1 until directions are added and one is
	// selected.
	comboBoxGroundWaterFlowDirections = new QComboBox(para);
	comboBoxGroundWaterFlowDirections->setObjectName("comboBoxGroundWaterFlowDirections");
	grid->addWidget(comboBoxGroundWaterFlowDirections, 0, 1);
	grid->setColumnStretch(1, 1);
	page->addStretch(1);
}


void KorFieldConditionForm::setupVOCSourcePage() {
	QVBoxLayout * page = addPage(pageVOCSource, "pageVOCSource");
	QGroupBox * climate = addGroupBox(page, "groupBoxClimateVOCSource", tr("Climate data"));
	QVBoxLayout * climateLayout = new QVBoxLayout(climate);
	widgetCCSelectVOCSource = selector(climate, "widgetCCSelectVOCSource");
	climateLayout->addWidget(widgetCCSelectVOCSource);
	page->addStretch(1);
}


// Page without a climate selector: the user picks an interface with rain instead, and the
// parameters scale its flow and give the thickness direction.
void KorFieldConditionForm::setupRainSourcePage() {
	QVBoxLayout * page = addPage(pageRainSource, "pageRainSource");
	QGroupBox * iface = addGroupBox(page, "groupBoxRainSourceInterfaceConnection", tr("Interface"));
	QGridLayout * ifaceGrid = new QGridLayout(iface);
	ifaceGrid->addWidget(label(iface, "label_10", tr("Interface with rain")), 0, 0);
	comboBoxRainSourceInterface = new QComboBox(iface);
	comboBoxRainSourceInterface->setObjectName("comboBoxRainSourceInterface");
	// A fixed list means the user can choose only among the entries offered and cannot type the
	// name of another interface.
	comboBoxRainSourceInterface->setEditable(false);
	ifaceGrid->addWidget(comboBoxRainSourceInterface, 0, 1);
	ifaceGrid->setColumnStretch(1, 1);

	QGroupBox * para = addGroupBox(page, "groupBoxRainSourceParameter", tr("Parameter"));
	QGridLayout * grid = new QGridLayout(para);
	grid->addWidget(label(para, "label_12", tr("Fraction of normal rain flow [-]")), 0, 0);
	lineEditRainSourceFraction = valueEdit(para, "lineEditRainSourceFraction");
	grid->addWidget(lineEditRainSourceFraction, 0, 1);
	grid->addWidget(label(para, "label_11", tr("Thickness direction")), 1, 0);
	// These buttons have a different parent group box from the direction buttons of the convection
	// page, so the two sets do not uncheck each other.
	radioButton_RainSourceDirection[0] = radio(para, "radioButton_RainSourceXDirection", tr("X-Direction"));
	radioButton_RainSourceDirection[1] = radio(para, "radioButton_RainSourceYDirection", tr("Y-Direction"));
	radioButton_RainSourceDirection[2] = radio(para, "radioButton_RainSourceZDirection", tr("Z-Direction"));
	grid->addLayout(axisRow(radioButton_RainSourceDirection), 1, 1);
	grid->setColumnStretch(1, 1);
	page->addStretch(1);
}


// Page with one climate selector and one coefficient. The explanatory text spans the three columns
// above the row with caption, edit and unit.
void KorFieldConditionForm::setupHeatExchangerPage() {
	QVBoxLayout * page = addPage(pageHeatExchanger, "pageHeatExchanger");
	QGroupBox * climate = addGroupBox(page, "groupBoxClimateHeatExchanger", tr("Climate data"));
	QVBoxLayout * climateLayout = new QVBoxLayout(climate);
	widgetCCSelectHeatExchangerTemperature = selector(climate, "widgetCCSelectHeatExchangerTemperature");
	climateLayout->addWidget(widgetCCSelectHeatExchangerTemperature);

	QGroupBox * para = addGroupBox(page, "groupBoxParameterHeatExchanger", tr("Parameter"));
	QGridLayout * grid = new QGridLayout(para);
	grid->addWidget(label(para, "label_16", tr("Heat transfer coefficient from the heat exchanger to the surrounding")), 0, 0, 1, 3);
	grid->addWidget(label(para, "labelHeatExchangerPara", tr("Transfer coefficient")), 1, 0);
	lineEditHeatExchangerTransferCoefficient = valueEdit(para, "lineEditHeatExchangerTransferCoefficient");
	grid->addWidget(lineEditHeatExchangerTransferCoefficient, 1, 1);
	grid->addWidget(label(para, "label_14", "W/K"), 1, 2);
	grid->setColumnStretch(1, 1);
	page->addStretch(1);
}


void KorFieldConditionForm::setupWaterConvectionPage() {
	QVBoxLayout * page = addPage(pageWaterConvection, "pageWaterConvection");
	// The object name is modelled on the heat exchanger page, as is that of the caption below, but
	// both belong to the water convection page. Lookups by name need the suffix.
	QGroupBox * para = addGroupBox(page, "groupBoxParameterHeatExchanger_2", tr("Parameter"));
	QGridLayout * grid = new QGridLayout(para);
	grid->addWidget(label(para, "label_17", tr("Damping factor for convection speed calculation")), 0, 0, 1, 3);
	grid->addWidget(label(para, "labelHeatExchangerPara_2", tr("Damping factor")), 1, 0);
	lineEditWaterConvectionDampingFactor = valueEdit(para, "lineEditWaterConvectionDampingFactor");
	grid->addWidget(lineEditWaterConvectionDampingFactor, 1, 1);
	grid->addWidget(label(para, "label_15", "---"), 1, 2);
	grid->addWidget(label(para, "label_13", tr("Physical height of convection area")), 2, 0, 1, 3);
	// Caption, edit and unit form one line because they share row number 4. Row 3 holds no item,
	// and the numbers matter only for the order.
	grid->addWidget(label(para, "label_18", tr("Physical height")), 4, 0);
	lineEditWaterConvectionPhysicalHeight = valueEdit(para, "lineEditWaterConvectionPhysicalHeight");
	grid->addWidget(lineEditWaterConvectionPhysicalHeight, 4, 1);
	grid->addWidget(label(para, "label_19", "m"), 4, 2);
	grid->setColumnStretch(1, 1);
	page->addStretch(1);
}


// Page with a radiation selector, four number fields and a direction. It shows no units, so the
// grid has two columns and the wide captions span two instead of three.
void KorFieldConditionForm::setupVolumeAbsorptionPage() {
	QVBoxLayout * page = addPage(pageVolumeAbsorption, "pageVolumeAbsorption");
	QGroupBox * climate = addGroupBox(page, "groupBoxClimateShortwaveRadiation", tr("Climate data"));
	QVBoxLayout * climateLayout = new QVBoxLayout(climate);
	widgetCCSelectVolumeAbsorptionShortwaveRadiation = selector(climate, "widgetCCSelectVolumeAbsorptionShortwaveRadiation");
	climateLayout->addWidget(widgetCCSelectVolumeAbsorptionShortwaveRadiation);

	QGroupBox * para = addGroupBox(page, "groupBoxVolumeAbsorptionParameter", tr("Parameter"));
	QGridLayout * grid = new QGridLayout(para);
	grid->addWidget(label(para, "label_21", tr("Surface reflection")), 0, 0, 1, 2);
	grid->addWidget(label(para, "labelHeatExchangerPara_3", tr("Reflection")), 1, 0);
	lineEditVolumeAbsorptionSurfaceReflection = valueEdit(para, "lineEditVolumeAbsorptionSurfaceReflection");
	grid->addWidget(lineEditVolumeAbsorptionSurfaceReflection, 1, 1);
	grid->addWidget(label(para, "label_20", tr("Volume absorption (extinction) of the medium")), 2, 0, 1, 2);
	grid->addWidget(label(para, "label_22", tr("Extinction")), 3, 0);
	lineEditVolumeAbsorptionExtinction = valueEdit(para, "lineEditVolumeAbsorptionExtinction");
	grid->addWidget(lineEditVolumeAbsorptionExtinction, 3, 1);
	grid->addWidget(label(para, "label_24", tr("Extinction 2")), 4, 0);
	lineEditVolumeAbsorptionExtinction2 = valueEdit(para, "lineEditVolumeAbsorptionExtinction2");
	grid->addWidget(lineEditVolumeAbsorptionExtinction2, 4, 1);
	grid->addWidget(label(para, "label_25", tr("Band 2 weight")), 5, 0);
	lineEditVolumeAbsorptionExtinction2Weight = valueEdit(para, "lineEditVolumeAbsorptionExtinction2Weight");
	grid->addWidget(lineEditVolumeAbsorptionExtinction2Weight, 5, 1);
	grid->addWidget(label(para, "label_23", tr("Direction of the radative flow")), 6, 0, 1, 2);
	grid->addWidget(label(para, "label_CaptionQ50_3", tr("Flow direction:")), 7, 0);
	comboBoxVolumeAbsorptionFlowDirections = new QComboBox(para);
	comboBoxVolumeAbsorptionFlowDirections->setObjectName("comboBoxVolumeAbsorptionFlowDirections");
	grid->addWidget(comboBoxVolumeAbsorptionFlowDirections, 7, 1);
	grid->setColumnStretch(1, 1);
	page->addStretch(1);
}


// Creates a page, appends it to the stack and returns its layout for the caller to fill. The page
// pointer is passed by reference so that the member handed in is set. The page is created without
// a parent and becomes owned when the stack takes it.
QVBoxLayout * KorFieldConditionForm::addPage(QWidget *& page, const char * name) {
	page = new QWidget;
	page->setObjectName(name);
	QVBoxLayout * layout = new QVBoxLayout(page);
	// Without margins of its own, the page lets its group boxes line up with the specification
	// block above the stack.
	layout->setContentsMargins(0, 0, 0, 0);
	stackedWidget->addWidget(page);
	return layout;
}


// The box has no parent at first; adding it to the layout gives it the page as parent, because
// addPage() has already installed that layout on the page. The caller must still create a layout
// inside the box.
QGroupBox * KorFieldConditionForm::addGroupBox(QVBoxLayout * pageLayout, const char * name, const QString & title) {
	QGroupBox * box = new QGroupBox(title);
	box->setObjectName(name);
	pageLayout->addWidget(box);
	return box;
}


// Creates a named caption owned by parent. The caller places it and, if the caption is needed
// later, stores the returned pointer.
QLabel * KorFieldConditionForm::label(QWidget * parent, const char * name, const QString & text) {
	QLabel * l = new QLabel(text, parent);
	l->setObjectName(name);
	return l;
}


// Creates an edit with just a parent and a name. Unit, limits and value are not set here and have
// to be given to the field before its content is used.
Panelo::ValidatingLineEdit * KorFieldConditionForm::valueEdit(QWidget * parent, const char * name) {
	Panelo::ValidatingLineEdit * edit = new Panelo::ValidatingLineEdit(parent);
	edit->setObjectName(name);
	return edit;
}


KorCCSelectorWidget * KorFieldConditionForm::selector(QWidget * parent, const char * name) {
	KorCCSelectorWidget * w = new KorCCSelectorWidget(parent);
	w->setObjectName(name);
	return w;
}


QRadioButton * KorFieldConditionForm::radio(QWidget * parent, const char * name, const QString & text) {
	QRadioButton * b = new QRadioButton(text, parent);
	b->setObjectName(name);
	return b;
}
