/*
 * Builds the widget tree of the material editor: a vertical splitter with the core properties and
 * flags above and a tab widget with two identification pages and seven function pages below.
 * setupUi() is the entry point; it calls the other setup methods, which store the widgets in
 * members through which KorMaterialEditWidget reads and fills them, so it must run before any of
 * those members is used. The code sets up structure, labels and ranges but no material data, and
 * the combo boxes and the database type list stay without entries. Widgets belong to their Qt
 * parents, and those created without one get it from a layout, the tab widget or
 * setupSectionPage(). The scroll areas come last, because they depend on the finished pages.
 */
#include "KorMaterialEditWidgetForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <Panelo/LanguageStringEditWidget1.h>
#include <Panelo/ScreenFit.h>

#include "KorMaterialChartTableWidget.h"

namespace {

// Hands back the same pointer with its own type, so that a widget can be created, named and stored
// in one expression. The names matter beyond debugging: slots such as
// on_tableWidgetBasicProperties_itemChanged follow the pattern by which
// QMetaObject::connectSlotsByName finds the sender, and a renamed object would lose such a
// connection without a compile error.
template <typename T>
T * named(T * w, const char * name) {
	w->setObjectName(name);
	return w;
}

// The free helpers have no tr() of their own; callers pass text that is already translated in the
// context of the form.
QCheckBox * checkBox(QWidget * parent, const char * name, const QString & text) {
	QCheckBox * box = named(new QCheckBox(text, parent), name);
	return box;
}

Panelo::LanguageStringEditWidget1 * languageEdit(QWidget * parent, const char * name, const QString & dialogTitle) {
	Panelo::LanguageStringEditWidget1 * w = named(new Panelo::LanguageStringEditWidget1(parent), name);
	w->setDialogTitle(dialogTitle);
	return w;
}

QDateEdit * dateEdit(QWidget * parent, const char * name) {
	QDateEdit * w = named(new QDateEdit(parent), name);
	// Without the popup the date is typed or stepped in the field. Both settings equal Qt's
	// defaults.
	w->setCalendarPopup(false);
	w->setTimeSpec(Qt::LocalTime);
	return w;
}

QSpinBox * spinBox(QWidget * parent, const char * name, int minimum, int maximum) {
	QSpinBox * w = named(new QSpinBox(parent), name);
	// A QSpinBox starts with the range 0 to 99 and clamps what it is given, so the range must be
	// in place before any value is set.
	w->setRange(minimum, maximum);
	return w;
}

/*! The least height of a function section's table and charts. */
const int SECTION_EDITOR_MINIMUM_HEIGHT = 330;

} // namespace


// The box has no parent yet. setupSectionPage() gives it one, so each box made here has to be
// passed on to that method, or nothing would own it.
QComboBox * KorMaterialEditWidgetForm::comboBox(const char * name) {
	return named(new QComboBox, name);
}


// Expects a widget without a layout and is meant for one call per widget, since a second layout on
// the same widget would be refused by Qt.
void KorMaterialEditWidgetForm::setupUi(QWidget * widget) {
	widget->setObjectName("KorMaterialEditWidget");
	widget->resize(1209, 753);
	widget->setWindowTitle(tr("Form"));

	QVBoxLayout * verticalLayout_2 = named(new QVBoxLayout(widget), "verticalLayout_2");
	splitter = named(new QSplitter(Qt::Vertical, widget), "splitter");
	verticalLayout_2->addWidget(splitter);

	QWidget * pane = named(new QWidget(splitter), "widget");
	// the splitter keeps the core properties readable; the pane scrolls below its wish
	pane->setMinimumHeight(200);
	// The pane has to be filled before the end of this method, where its minimum size hint
	// determines the height of the scroll area around it.
	setupCoreProperties(pane);
	splitter->addWidget(pane);

	tabWidget = named(new QTabWidget(splitter), "tabWidget");
	tabWidget->setTabPosition(QTabWidget::South);
	splitter->addWidget(tabWidget);

	// The order of the addTab() calls is the order of the tabs, and the start page chosen below is
	// given by number.
	tabWidget->addTab(setupIdentificationPage(), tr("Identification"));
	tabWidget->addTab(setupExtendedIdentificationPage(), tr("Extended identification"));

	// Each selector has to exist before the call, because setupSectionPage() takes its pointer by
	// value. The editor member goes in by reference and is set inside the call.
	comboBoxThermalTransportType = comboBox("comboBoxThermalTransportType");
	tabWidget->addTab(setupSectionPage("tabThermalTransport", comboBoxThermalTransportType,
		widgetThermalTransport, "widgetThermalTransport"), tr("Thermal transport"));

	// Thermal storage has just two choices, so radio buttons take the place of the combo box. They
	// sit in a plain widget that is handed over as the selector; its zero margins keep it in line
	// with the label beside it.
	QWidget * selection = named(new QWidget, "widgetThermalStorageSelection");
	QHBoxLayout * selectionLayout = new QHBoxLayout(selection);
	selectionLayout->setContentsMargins(0, 0, 0, 0);
	radioButtonThermalStorageNoModel = named(new QRadioButton(tr("No model"), selection), "radioButtonThermalStorageNoModel");
	// The two buttons share a parent and so exclude each other. One is checked here so that a
	// choice exists before any material is shown.
	radioButtonThermalStorageNoModel->setChecked(true);
	radioButtonThermalStorageFunction = named(new QRadioButton(tr("u(T) function"), selection), "radioButtonThermalStorageFunction");
	selectionLayout->addWidget(radioButtonThermalStorageNoModel);
	selectionLayout->addWidget(radioButtonThermalStorageFunction);
	// The expanding spacer takes the spare width and keeps the buttons at the left.
	selectionLayout->addItem(new QSpacerItem(737, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
	tabWidget->addTab(setupSectionPage("tabThermalStorage", selection, widgetThermalStorage, "widgetThermalStorage"),
		tr("Thermal storage"));

	comboBoxMoistureStorageType = comboBox("comboBoxMoistureStorageType");
	tabWidget->addTab(setupSectionPage("tabMoistureStorage", comboBoxMoistureStorageType,
		widgetMoistureStorage, "widgetMoistureStorage"), tr("Moisture storage"));
	comboBoxVaporTransportType = comboBox("comboBoxVaporTransportType");
	tabWidget->addTab(setupSectionPage("tabVaporTransport", comboBoxVaporTransportType,
		widgetVaporTransport, "widgetVaporTransport"), tr("Vapor transport"));
	comboBoxLiquidTransportType = comboBox("comboBoxLiquidTransportType");
	tabWidget->addTab(setupSectionPage("tabLiquidTransport", comboBoxLiquidTransportType,
		widgetLiquidTransport, "widgetLiquidTransport"), tr("Liquid transport"));
	comboBoxAirTransportType = comboBox("comboBoxAirTransportType");
	tabWidget->addTab(setupSectionPage("tabAirTransport", comboBoxAirTransportType,
		widgetAirTransport, "widgetAirTransport"), tr("Air transport"));
	comboBoxIceCalculationType = comboBox("comboBoxIceCalculationType");
	tabWidget->addTab(setupSectionPage("tabIce", comboBoxIceCalculationType,
		widgetIceCalculation, "widgetIceCalculation"), tr("Ice"));

	// Counted from 0, this is the second tab added, the extended identification. A tab inserted
	// before it would change which page is in front at the start.
	tabWidget->setCurrentIndex(1);

	// on small screens the core properties and the function pages scroll, so that the editor's
	// buttons stay on the screen (the extended identification scrolls already)
	for (int i = 0; i < tabWidget->count(); ++i)
		if (tabWidget->widget(i)->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
			Panelo::wrapInScrollArea(tabWidget->widget(i));
	// the splitter never squeezes the core properties below the height that shows them whole (the
	// flags, the check button): only their width scrolls on a narrow window
	if (QScrollArea * area = Panelo::scrollAreaAround(pane))
		area->setMinimumHeight(pane->minimumSizeHint().expandedTo(pane->minimumSize()).height()
			+ area->horizontalScrollBar()->sizeHint().height());
}


void KorMaterialEditWidgetForm::setupCoreProperties(QWidget * pane) {
	QHBoxLayout * horizontalLayout_3 = named(new QHBoxLayout(pane), "horizontalLayout_3");
	// The outer layout in setupUi() already has margins; a second set would indent the group boxes
	// against the tab widget.
	horizontalLayout_3->setContentsMargins(0, 0, 0, 0);

	QGroupBox * groupBox = named(new QGroupBox(tr("Material core properties"), pane), "groupBox");
	// Column 0 holds the labels, column 1 the editors and column 2 the parameter table. Row 5 is
	// the bottom line with the check button and the show-all box.
	QGridLayout * gridLayout = named(new QGridLayout(groupBox), "gridLayout");
	gridLayout->addWidget(named(new QLabel(tr("Name:"), groupBox), "label"), 0, 0);
	widgetMaterialName = languageEdit(groupBox, "widgetMaterialName", tr("Material name"));
	widgetMaterialName->setMinimumSize(200, 24);
	gridLayout->addWidget(widgetMaterialName, 0, 1);
	gridLayout->addWidget(named(new QLabel(tr("Category:"), groupBox), "label_2"), 1, 0);
	comboBoxCategoryFirst = named(new QComboBox(groupBox), "comboBoxCategoryFirst");
	gridLayout->addWidget(comboBoxCategoryFirst, 1, 1);
	gridLayout->addWidget(named(new QLabel(tr("Capabilities:"), groupBox), "label_3"), 2, 0);
	// The dots are only a placeholder until something else is set on the label.
	labelCapabilityPixmap = named(new QLabel("...", groupBox), "labelCapabilityPixmap");
	gridLayout->addWidget(labelCapabilityPixmap, 2, 1);
	// The spacer in row 3, together with the row stretch, takes up the spare height. Name,
	// category and capabilities stay together at the top while the table grows.
	gridLayout->addItem(new QSpacerItem(20, 13, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
	gridLayout->setRowStretch(3, 1);
	pushButtonCheck = named(new QPushButton(tr("Check"), groupBox), "pushButtonCheck");
	gridLayout->addWidget(pushButtonCheck, 5, 0);
	checkBoxShowAllBasicParameter = checkBox(groupBox, "checkBoxShowAllBasicParameter", tr("Show all parameters"));
	gridLayout->addWidget(checkBoxShowAllBasicParameter, 5, 2);
	tableWidgetBasicProperties = named(new QTableWidget(groupBox), "tableWidgetBasicProperties");
	// The small minimum lets the table shrink when space is short, and the expanding policy lets
	// it take what is free.
	tableWidgetBasicProperties->setMinimumHeight(20);
	tableWidgetBasicProperties->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
	tableWidgetBasicProperties->setBaseSize(0, 50);
	// Starts at row 0 in column 2 and spans five rows and one column. It covers rows 0 to 4 and
	// leaves row 5 free for the show-all box below it.
	gridLayout->addWidget(tableWidgetBasicProperties, 0, 2, 5, 1);
	// the table takes most of the width: its descriptions are long
	gridLayout->setColumnStretch(1, 1);
	// Columns 1 and 2 share spare width in the ratio 1 to 2. Column 0 has no stretch and keeps the
	// width of its labels.
	gridLayout->setColumnStretch(2, 2);
	horizontalLayout_3->addWidget(groupBox);

	QGroupBox * groupBox_2 = named(new QGroupBox(tr("Flags"), pane), "groupBox_2");
	QVBoxLayout * verticalLayout = named(new QVBoxLayout(groupBox_2), "verticalLayout");
	verticalLayout->setSpacing(0);
	// isParameterEditable() reads the first four boxes, water tight to air tight, directly from
	// the form, so their state decides which table cells can be edited.
	checkBoxWaterTight = checkBox(groupBox_2, "checkBoxWaterTight", tr("Water tight"));
	checkBoxVaporTight = checkBox(groupBox_2, "checkBoxVaporTight", tr("Vapour tight"));
	checkBoxAir = checkBox(groupBox_2, "checkBoxAir", tr("Air"));
	checkBoxAirTight = checkBox(groupBox_2, "checkBoxAirTight", tr("Air tight"));
	checkBoxWood = checkBox(groupBox_2, "checkBoxWood", tr("Wood"));
	checkBoxWoodBased = checkBox(groupBox_2, "checkBoxWoodBased", tr("Wood based"));
	checkBoxFoil = checkBox(groupBox_2, "checkBoxFoil", tr("Foil"));
	checkBoxLiquid = checkBox(groupBox_2, "checkBoxLiquid", tr("Liquid"));
	checkBoxLiquidTransportRequiresGravity = checkBox(groupBox_2, "checkBoxLiquidTransportRequiresGravity",
		tr("Liquid transport requires gravity"));
	checkBoxLiquidTransportRequiresGravity->setToolTip(tr("Liquid water transport is only used when gravity is "
		"enabled and transport in y-direction is possible."));
	// The order of this list is the order on screen. A flag box added above must be entered here
	// too, otherwise no layout places it.
	for (QCheckBox * box : { checkBoxWaterTight, checkBoxVaporTight, checkBoxAir, checkBoxAirTight, checkBoxWood,
		 checkBoxWoodBased, checkBoxFoil, checkBoxLiquid, checkBoxLiquidTransportRequiresGravity })
	{
		verticalLayout->addWidget(box);
	}
	// The stretch keeps the boxes packed at the top when the group is higher than they need.
	verticalLayout->addStretch(1);
	horizontalLayout_3->addWidget(groupBox_2);
}


// The page is created without a parent and returned; addTab() in setupUi() makes it a child of the
// tab widget.
QWidget * KorMaterialEditWidgetForm::setupIdentificationPage() {
	QWidget * page = named(new QWidget, "tabIdentification");
	QGridLayout * gridLayout_2 = named(new QGridLayout(page), "gridLayout_2");

	QGroupBox * descriptions = named(new QGroupBox(tr("Descriptions"), page), "groupBoxDescriptions");
	QGridLayout * d = new QGridLayout(descriptions);
	// Labels made without a parent, here and below, are adopted by the widget on which the layout
	// is installed, so they need no separate cleanup.
	d->addWidget(new QLabel(tr("Producer:")), 0, 0);
	widgetMaterialProducer = languageEdit(descriptions, "widgetMaterialProducer", tr("Material producer"));
	d->addWidget(widgetMaterialProducer, 0, 1);
	d->addWidget(new QLabel(tr("ProductID:")), 1, 0);
	widgetMaterialProductID = languageEdit(descriptions, "widgetMaterialProductID", tr("Material product ID"));
	d->addWidget(widgetMaterialProductID, 1, 1);
	d->addWidget(new QLabel(tr("Source:")), 2, 0);
	widgetMaterialSource = languageEdit(descriptions, "widgetMaterialSource", tr("Material data source"));
	d->addWidget(widgetMaterialSource, 2, 1);
	for (QWidget * w : { static_cast<QWidget *>(widgetMaterialProducer), static_cast<QWidget *>(widgetMaterialProductID),
		 static_cast<QWidget *>(widgetMaterialSource) })
	{
		w->setMinimumSize(200, 24);
	}
	// Aligned to the top because the comment tabs beside it are much higher than one line;
	// otherwise the label would sit halfway down.
	d->addWidget(named(new QLabel(tr("Comments")), "label_7"), 3, 0, Qt::AlignTop);
	tabWidgetComment = named(new QTabWidget(descriptions), "tabWidgetComment");
	// Builds one comment tab and appends it at once, so the order of the calls is the order of the
	// tabs. The edit pointer is a reference parameter, which lets the lambda set the member, while
	// the page comes back as the return value.
	auto commentPage = [this](const char * pageName, const char * editName, QPlainTextEdit *& edit, const QString & text) {
		QWidget * p = named(new QWidget, pageName);
		QVBoxLayout * l = new QVBoxLayout(p);
		edit = named(new QPlainTextEdit(p), editName);
		l->addWidget(edit);
		tabWidgetComment->addTab(p, text);
		return p;
	};
	tabCurrent = commentPage("tabCurrent", "plainTextEditCommentCurrentLang", plainTextEditCommentCurrentLang, tr("Current language"));
	// The tab text is a language code and is therefore not passed through tr().
	tabEnglish = commentPage("tabEnglish", "plainTextEditCommentEnglish", plainTextEditCommentEnglish, "en");
	tab3rdLanguage = commentPage("tab3rdLanguage", "plainTextEditComment3rdLang", plainTextEditComment3rdLang, tr("Third language"));
	tabWidgetComment->setCurrentIndex(0);
	d->addWidget(tabWidgetComment, 3, 1);
	// Spans both rows of column 0, so that the dates and the spacer under them can stand beside it
	// in column 1.
	gridLayout_2->addWidget(descriptions, 0, 0, 2, 1);

	QGroupBox * dates = named(new QGroupBox(tr("Dates"), page), "groupBoxDates");
	QGridLayout * g = new QGridLayout(dates);
	dateEditNormal = dateEdit(dates, "dateEditNormal");
	dateEditProduction = dateEdit(dates, "dateEditProduction");
	dateEditSampling = dateEdit(dates, "dateEditSampling");
	g->addWidget(new QLabel(tr("Date:")), 0, 0);
	g->addWidget(dateEditNormal, 0, 1);
	g->addWidget(new QLabel(tr("Production date:")), 1, 0);
	g->addWidget(dateEditProduction, 1, 1);
	g->addWidget(new QLabel(tr("Sampling date:")), 2, 0);
	g->addWidget(dateEditSampling, 2, 1);
	gridLayout_2->addWidget(dates, 0, 1);
	// Takes the height left under the dates and keeps that group at its natural size.
	gridLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 1);
	return page;
}


QWidget * KorMaterialEditWidgetForm::setupExtendedIdentificationPage() {
	QWidget * page = named(new QWidget, "tabExtendedIdentification");
	QVBoxLayout * pageLayout = new QVBoxLayout(page);
	// The scroll area has to stay a direct child of the page: setupUi() looks for exactly that and
	// wraps every page without one. Nested deeper, it would go unnoticed and the page would get a
	// second scroll area.
	QScrollArea * scroll = named(new QScrollArea(page), "scrollAreaExtendedIdentification");
	// Lets the contents follow the width of the view; without it they would keep their own size
	// when the window changes.
	scroll->setWidgetResizable(true);
	pageLayout->addWidget(scroll);
	QWidget * contents = named(new QWidget, "scrollAreaWidgetContents");
	// The layout is installed before setWidget(), as QScrollArea requires; the groups can still be
	// added to it afterwards.
	QVBoxLayout * v = new QVBoxLayout(contents);
	scroll->setWidget(contents);

	QGroupBox * product = named(new QGroupBox(tr("Product / Manufacturer"), contents), "groupBoxProductManufacturer");
	QFormLayout * f = new QFormLayout(product);
	widgetMaterialDisplayName = languageEdit(product, "widgetMaterialDisplayName", tr("Material display name"));
	f->addRow(tr("Display name:"), widgetMaterialDisplayName);
	plainTextEditShortProductDescription = named(new QPlainTextEdit(product), "plainTextEditShortProductDescription");
	f->addRow(tr("Short product description:"), plainTextEditShortProductDescription);
	plainTextEditManufacturerNotes = named(new QPlainTextEdit(product), "plainTextEditManufacturerNotes");
	f->addRow(tr("Manufacturer notes:"), plainTextEditManufacturerNotes);
	lineEditMaterialImage = named(new QLineEdit(product), "lineEditMaterialImage");
	f->addRow(tr("Image file:"), lineEditMaterialImage);
	labelMaterialImagePreview = named(new QLabel(tr("No image"), product), "labelMaterialImagePreview");
	// The minimum size reserves room for a picture, so the form does not jump when the text gives
	// way to one.
	labelMaterialImagePreview->setMinimumSize(240, 140);
	labelMaterialImagePreview->setFrameShape(QFrame::StyledPanel);
	labelMaterialImagePreview->setAlignment(Qt::AlignCenter);
	// The empty label puts the preview in the field column, directly under the image file name.
	f->addRow(QString(), labelMaterialImagePreview);
	v->addWidget(product);

	QGroupBox * sampling = named(new QGroupBox(tr("Sampling / Laboratory"), contents), "groupBoxSamplingLaboratory");
	QGridLayout * s = new QGridLayout(sampling);
	int row = 0;
	// Puts label and widget into the current row and moves on. The counter is captured by
	// reference and shared by the three grids filled below, so it has to be set back to 0 before
	// each new grid; otherwise the rows would continue from the previous group.
	auto addRow = [&row](QGridLayout * grid, const QString & label, QWidget * w) {
		grid->addWidget(new QLabel(label), row, 0);
		grid->addWidget(w, row, 1);
		++row;
	};
	lineEditInvestigator = named(new QLineEdit(sampling), "lineEditInvestigator");
	addRow(s, tr("Investigator:"), lineEditInvestigator);
	lineEditSampleID = named(new QLineEdit(sampling), "lineEditSampleID");
	addRow(s, tr("Sample ID:"), lineEditSampleID);
	comboBoxSamplingMethod = named(new QComboBox(sampling), "comboBoxSamplingMethod");
	addRow(s, tr("Sampling method:"), comboBoxSamplingMethod);
	lineEditCountry = named(new QLineEdit(sampling), "lineEditCountry");
	addRow(s, tr("Country:"), lineEditCountry);
	widgetSamplingContext = languageEdit(sampling, "widgetSamplingContext", tr("Sampling context"));
	addRow(s, tr("Sampling context:"), widgetSamplingContext);
	widgetTestedVariant = languageEdit(sampling, "widgetTestedVariant", tr("Tested variant"));
	addRow(s, tr("Tested variant:"), widgetTestedVariant);
	widgetSamplePreparation = languageEdit(sampling, "widgetSamplePreparation", tr("Sample preparation"));
	addRow(s, tr("Sample preparation:"), widgetSamplePreparation);
	widgetSampleCondition = languageEdit(sampling, "widgetSampleCondition", tr("Sample condition"));
	addRow(s, tr("Sample condition:"), widgetSampleCondition);
	widgetPerformedTests = languageEdit(sampling, "widgetPerformedTests", tr("Performed tests"));
	addRow(s, tr("Performed tests:"), widgetPerformedTests);
	widgetTestReportID = languageEdit(sampling, "widgetTestReportID", tr("Test report ID"));
	addRow(s, tr("Test report ID:"), widgetTestReportID);
	v->addWidget(sampling);

	QGroupBox * use = named(new QGroupBox(tr("Use / Simulation"), contents), "groupBoxUseSimulation");
	QGridLayout * u = new QGridLayout(use);
	row = 0;
	// The heading takes row 0 across both columns. The increment happens in the call, so the U
	// direction added next lands in row 1.
	u->addWidget(named(new QLabel(tr("Direction names")), "label_17"), row++, 0, 1, 2);
	lineEditUDirection = named(new QLineEdit(use), "lineEditUDirection");
	addRow(u, tr("U direction:"), lineEditUDirection);
	lineEditVDirection = named(new QLineEdit(use), "lineEditVDirection");
	addRow(u, tr("V direction:"), lineEditVDirection);
	lineEditWDirection = named(new QLineEdit(use), "lineEditWDirection");
	addRow(u, tr("W direction:"), lineEditWDirection);
	widgetUpdates = languageEdit(use, "widgetUpdates", tr("Updates"));
	addRow(u, tr("Updates:"), widgetUpdates);
	plainTextEditUseNotes = named(new QPlainTextEdit(use), "plainTextEditUseNotes");
	addRow(u, tr("Use notes:"), plainTextEditUseNotes);
	plainTextEditSimulationInputNotes = named(new QPlainTextEdit(use), "plainTextEditSimulationInputNotes");
	addRow(u, tr("Simulation input notes:"), plainTextEditSimulationInputNotes);
	v->addWidget(use);

	QGroupBox * admin = named(new QGroupBox(tr("Administrative metadata"), contents), "groupBoxAdministrativeMetadata");
	QGridLayout * a = new QGridLayout(admin);
	row = 0;
	lineEditCopyright = named(new QLineEdit(admin), "lineEditCopyright");
	addRow(a, tr("Copyright:"), lineEditCopyright);
	lineEditSignatureSource = named(new QLineEdit(admin), "lineEditSignatureSource");
	addRow(a, tr("Signature source:"), lineEditSignatureSource);
	lineEditDataSheetSource = named(new QLineEdit(admin), "lineEditDataSheetSource");
	addRow(a, tr("Data sheet source:"), lineEditDataSheetSource);
	// The lower limit of -1 lets this field and the acquisition ID hold that one negative value;
	// -5 would be clamped to -1. The quality flags below start at 0.
	spinBoxDeprecatedState = spinBox(admin, "spinBoxDeprecatedState", -1, 999999999);
	addRow(a, tr("Deprecated state:"), spinBoxDeprecatedState);
	spinBoxAquisitionID = spinBox(admin, "spinBoxAquisitionID", -1, 999999999);
	addRow(a, tr("Acquisition ID:"), spinBoxAquisitionID);
	comboBoxFrostDamageCheck = named(new QComboBox(admin), "comboBoxFrostDamageCheck");
	addRow(a, tr("Frost damage check:"), comboBoxFrostDamageCheck);
	spinBoxQualityFlags = spinBox(admin, "spinBoxQualityFlags", 0, 999999999);
	addRow(a, tr("Quality flags:"), spinBoxQualityFlags);
	comboBoxHatchingType = named(new QComboBox(admin), "comboBoxHatchingType");
	addRow(a, tr("Hatching:"), comboBoxHatchingType);
	listWidgetDBTypes = named(new QListWidget(admin), "listWidgetDBTypes");
	addRow(a, tr("Database types:"), listWidgetDBTypes);
	v->addWidget(admin);

	// Keeps the four groups at the top when the view is higher than the contents.
	v->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
	return page;
}


// Builds the page shared by the function tabs: the selector in the top row, the table and charts
// below it. The editor is created here and returned through the reference parameter, the page as
// the result. The selector must not be null.
QWidget * KorMaterialEditWidgetForm::setupSectionPage(const char * name, QWidget * selector,
	KorMaterialChartTableWidget *& editor, const char * editorName)
{
	QWidget * page = named(new QWidget, name);
	QGridLayout * grid = new QGridLayout(page);
	grid->addWidget(new QLabel(tr("Function type:"), page), 0, 0);
	// From here on the page owns the selector and deletes it along with itself.
	selector->setParent(page);
	grid->addWidget(selector, 0, 1);
	editor = named(new KorMaterialChartTableWidget(page), editorName);
	// the charts keep the height their two-line axis titles need; on a low screen the page scrolls
	editor->setMinimumHeight(SECTION_EDITOR_MINIMUM_HEIGHT);
	// Row 1 across all three columns, so the editor has the full width although label and selector
	// fill only the first two.
	grid->addWidget(editor, 1, 0, 1, 3);
	// The editor's row gets all spare height. Column 2, empty in the top row, gets the spare
	// width, so that a combo box stays next to its label instead of being stretched.
	grid->setRowStretch(1, 1);
	grid->setColumnStretch(2, 1);
	return page;
}
