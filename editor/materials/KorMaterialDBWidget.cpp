/*
 * Shows the built-in and the user materials in one filtered, sortable table and lets the user
 * import, create, edit, copy, view and delete them. The table is stacked as view, proxy, model:
 * row numbers of the view belong to the proxy and go through mapToSource before the model or its
 * static row functions take them. The entries themselves live in the two lists of KorSettings;
 * edits and removals change the file first, then the user list, and then reset the model, which
 * drops the selection. The constructor builds the widgets before the models, and exec restores the
 * stored settings before it shows the dialog and saves them after it. Imports go to whoever is
 * connected to materialAddedFromDB, otherwise into the open project.
 */
#include "KorMaterialDBWidget.h"

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QMetaMethod>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <ZEK/Exception.h>
#include <ZEK/Path.h>

#include <KORVINA/Project.h>
#include <PORA/Material.h>

#include <Panelo/Dialogs.h>

#include "KorMaterialSaveFailure.h"
#include <Panelo/LanguageHandler.h>
#include <Panelo/ValidatingLineEdit.h>

#include "KeywordListQt.h"
#include "KorGuiUtils.h"
#include "KorInterfaceItemDelegate.h"
#include "KorMaterialDBEntry.h"
#include "KorMaterialDBProxyModel.h"
#include "KorMaterialDBTableModel.h"
#include "KorMaterialEditDialog.h"
#include "KorMaterialListExportDialog.h"
#include "KorMaterialReferenceEditDialog.h"
#include "KorMaterialViewChartWidget.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"
#include "KorUndoAddMaterial.h"
#include "KorWebPage.h"

namespace {

// Names the settings group that saveTabelSettings writes and readTabelSettings reads. With another
// name the stored widths and filters are no longer found, and the next start counts as a first
// run.
const char * const SETTINGS_GROUP = "MaterialDBWidget";
const int ICON_WIDTH = 36;
// The category box holds one entry more than this: index 0 is "All", so category i sits at index i
// + 1 and the last one, 13, at index 14.
const int NUM_CATEGORIES = 14;
// Passed together with reference values of -1 by clearSimilarity. The number is not negative, so
// it is the missing reference values that turn the model's colouring off.
const double SIMILARITY_OFF_THRESHOLD = 1e25;

// Both texts have to match what the model shows in Col_FilePath. The methods below take that cell
// text as the key of a material: they resolve it to a file and compare it to find a row again.
const QString MATERIAL_DB_PLACEHOLDER = "${Material Database}";
const QString USER_MATERIAL_DB_PLACEHOLDER = "${User Material Database}";

QString builtInDirectory() {
	return KorSettings::instance()->directory(KorSettings::MaterialDatabase);
}

QString userDirectory() {
	return KorSettings::instance()->directory(KorSettings::UserMaterialDatabase);
}

/*! The absolute form of a material file path. */
QString absolutePath(const ZEK::Path & path) {
	// Needs no existing file and follows no symbolic link, so paths can be compared before a new
	// file is written. Two paths count as the same file here when these texts are equal.
	return QFileInfo(QString::fromStdString(path.str())).absoluteFilePath();
}

/*! A placeholder path of the table with both database placeholders resolved, made absolute. */
QString resolvedPath(const QString & path) {
	QString p = path;
	// The leading "${" keeps the two replacements apart: "${Material Database}" does not occur
	// inside "${User Material Database}", so the order of the two calls does not matter.
	p.replace(MATERIAL_DB_PLACEHOLDER, builtInDirectory());
	p.replace(USER_MATERIAL_DB_PLACEHOLDER, userDirectory());
	return QFileInfo(p).absoluteFilePath();
}

/*! The ID carried by a file name: the number after the last "_" of the name without extension. */
unsigned int idFromFileName(const QString & path) {
	// Zero and negative results both become 0, which the callers read as "no ID":
	// selectNewMaterialFileName then takes the next free one, and editAndSaveMaterial keeps the ID
	// the material has.
	const int id = KorGuiUtils::toPath(path).trailingNumber();
	return id > 0 ? static_cast<unsigned int>(id) : 0;
}

unsigned int largestId(const std::vector<KorMaterialDBEntry> & list) {
	// An empty list gives 0. Negative IDs are raised to 0 before the cast, because -1 as an
	// unsigned int would be 4294967295 and win every comparison.
	unsigned int largest = 0;
	for (const KorMaterialDBEntry & e : list)
		largest = std::max(largest, static_cast<unsigned int>(std::max(e.material().m_ID, 0)));
	return largest;
}

/*! A third-party text shown as HTML: escaped, each ";" a line break. */
QString htmlLines(const QString & text) {
	// The split has to come before the escaping, since escaped characters contain semicolons
	// themselves: "a<b;c" gives "a&lt;b<br>c", while the other order would also break the line
	// after "&lt".
	QStringList parts = text.split(';');
	for (QString & part : parts)
		part = part.toHtmlEscaped();
	return parts.join("<br>");
}

} // namespace


/*! The widgets of the dialog, named after their object names. */
struct KorMaterialDBWidget::Form {
	// None of these pointers has a usable value until buildForm has set it. The widgets belong to
	// their Qt parents, so nothing is deleted through this struct.
	QSplitter *					splitter;
	QLabel *					labelCategory;
	QComboBox *					comboBoxCategory;
	QLineEdit *					lineEditName;
	QComboBox *					comboBoxLanguage;
	QLabel *					labelCapabilityFilter;
	QCheckBox *					checkBoxThermal;
	QCheckBox *					checkBoxVapor;
	QCheckBox *					checkBoxLiquid;
	QCheckBox *					checkBoxAirFlow;
	QCheckBox *					checkBoxSalt;
	QCheckBox *					checkBoxVOC;
	QRadioButton *				radioButtonThermalSimulation;
	QRadioButton *				radioButtonHygrothermalSimulation;
	QCheckBox *					checkBoxSearchSimilar;
	QWidget *					widgetSimilarMaterialFilter;
	Panelo::ValidatingLineEdit *lineEditDensity;
	Panelo::ValidatingLineEdit *lineEditLambda;
	Panelo::ValidatingLineEdit *lineEditMy;
	Panelo::ValidatingLineEdit *lineEditAw;
	Panelo::ValidatingLineEdit *lineEditTheta80;
	Panelo::ValidatingLineEdit *lineEditThetaEff;
	QSpinBox *					spinBoxSimilarMaterialsNumber;
	QPushButton *				pushButtonUpdateSimilarity;
	QTableView *				tableViewMaterialDB;
	QTextEdit *					textEditComments;
	QTextEdit *					textEditDates;
	// The spelling of this name and the next is repeated in the object names and in the
	// on_..._toggled slots; all of them have to change together or the slot is no longer
	// connected.
	QCheckBox *					checkBoxShowMateriaData;
	QCheckBox *					checkBoxShowDeprcated;
	QPushButton *				pushButtonHelp;
	QPushButton *				pushButtonImport;
	QPushButton *				pushButtonClose;
	QLabel *					labelStatus;
	QToolButton *				toolButtonAdd;
	QToolButton *				toolButtonModify;
	QToolButton *				toolButtonDuplicate;
	QToolButton *				toolButtonRemove;
	QToolButton *				toolButtonViewMaterial;
	QPushButton *				pushButtonExportList;
	QGroupBox *					groupBoxMaterialView;
	KorMaterialViewChartWidget *widgetChartView;
};


// The order of the steps matters: buildForm already connects the named slots, and most of these
// use the model and the proxy, which are created only afterwards. Until then no step may change a
// widget in a way that emits such a signal.
KorMaterialDBWidget::KorMaterialDBWidget(QWidget * parent) :
	QDialog(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
	m_ui(new Form)
{
	buildForm();
	Form & ui = *m_ui;

	ui.tableViewMaterialDB->verticalHeader()->setVisible(false);
	ui.tableViewMaterialDB->horizontalHeader()->setVisible(true);
	KorGuiUtils::setTableRowHeight(ui.tableViewMaterialDB, false);
	ui.checkBoxShowMateriaData->setChecked(false);
	ui.checkBoxShowMateriaData->setEnabled(false);
	ui.groupBoxMaterialView->setVisible(false);

	m_model = new KorMaterialDBTableModel(this);
	m_model->setLangId(Panelo::LanguageHandler::langId().toStdString());
	// View columns are addressed with the model's column numbers here and in the width handling,
	// which relies on the proxy keeping the columns in their order.
	ui.tableViewMaterialDB->setItemDelegateForColumn(KorMaterialDBTableModel::Col_Parametrization,
													 new KorInterfaceItemDelegate(this));
	m_proxy = new KorMaterialDBProxyModel(this);
	// The proxy gets its source before the view gets the proxy, and sorting is switched on last,
	// so the first sort already works on the complete table.
	m_proxy->setSourceModel(m_model);
	ui.tableViewMaterialDB->setModel(m_proxy);
	ui.tableViewMaterialDB->setSortingEnabled(true);
	ui.tableViewMaterialDB->sortByColumn(KorMaterialDBTableModel::Col_ID, Qt::AscendingOrder);

	// The first addItem makes index 0 current and would call the category slot, which filters and
	// refreshes the panes. Blocking the signals keeps the filling of the box silent.
	ui.comboBoxCategory->blockSignals(true);
	ui.comboBoxCategory->addItem(tr("All"));
	for (int i = 0; i < NUM_CATEGORIES; ++i)
		ui.comboBoxCategory->addItem(KeywordListQt::materialDescription("MaterialCategory::CategoryID", i));
	ui.comboBoxCategory->blockSignals(false);
	// The view creates its selection model in setModel, so this connection can be made only after
	// that call. Another setModel would bring a new selection model without the connection.
	connect(ui.tableViewMaterialDB->selectionModel(), &QItemSelectionModel::selectionChanged,
			this, &KorMaterialDBWidget::onMaterialSelectionChanged);
	// a reset drops the selection without a selection signal: the panes and buttons follow
	connect(m_proxy, &QAbstractItemModel::modelReset, this, &KorMaterialDBWidget::updateSelection);
	// a reset also gives every column the header's default width: the widths are kept over it
	connect(m_proxy, &QAbstractItemModel::modelAboutToBeReset, this, [this]() {
		m_columnWidths.clear();
		for (int c = 0; c < KorMaterialDBTableModel::NUM_Columns; ++c)
			m_columnWidths.push_back(m_ui->tableViewMaterialDB->columnWidth(c));
	});
	// Slots run in the order they were connected. The view and its header joined the proxy's reset
	// signal in setModel, so the header has already set its default widths when this restores the
	// saved ones.
	connect(m_proxy, &QAbstractItemModel::modelReset, this, [this]() {
		for (int c = 0; c < static_cast<int>(m_columnWidths.size()); ++c)
			m_ui->tableViewMaterialDB->setColumnWidth(c, m_columnWidths[static_cast<std::size_t>(c)]);
		fitColumns();
	});
	// clicked reports only the user's clicks, not setChecked. Boxes set by the code, as in
	// readTabelSettings, therefore do not reach the proxy; exec passes the mask itself.
	for (QCheckBox * box : { ui.checkBoxVapor, ui.checkBoxLiquid, ui.checkBoxAirFlow })
		connect(box, &QCheckBox::clicked, this, &KorMaterialDBWidget::checkBoxCapabilitiesClicked);
	ui.checkBoxVapor->setChecked(false);
	ui.checkBoxLiquid->setChecked(false);

	ui.comboBoxLanguage->blockSignals(true);
	ui.comboBoxLanguage->addItem(tr("English"), QString("en"));
	ui.comboBoxLanguage->addItem(tr("German"), QString("de"));
	ui.comboBoxLanguage->addItem(tr("Italian"), QString("it"));
	// findData compares the language code stored with each item, not the translated text, and
	// returns -1 for a language that is not offered.
	const int langIndex = ui.comboBoxLanguage->findData(Panelo::LanguageHandler::langId());
	if (langIndex >= 0)
		ui.comboBoxLanguage->setCurrentIndex(langIndex);
	else {
		// The model was given the program's language above, and the signals are blocked, so the
		// fallback has to be set in both places for the box and the table to agree.
		ui.comboBoxLanguage->setCurrentIndex(0);
		m_model->setLangId("en");
	}
	ui.comboBoxLanguage->blockSignals(false);

	// No screen may cover the point (0, 0) in a multi-monitor layout, hence the primary screen as
	// a second choice; without any screen the size from buildForm stays. On a screen of 1920 x
	// 1080 the dialog becomes 1344 x 756.
	const QScreen * screen = QGuiApplication::screenAt(QPoint(0, 0));
	if (screen == nullptr)
		screen = QGuiApplication::primaryScreen();
	if (screen != nullptr) {
		const QRect r = screen->geometry();
		resize(qRound(r.width() * 0.7), qRound(r.height() * 0.7));
	}

	// Hiding does not change the state of the boxes: capabilityMask still counts a hidden box that
	// is checked, and the settings still store vapor, liquid and air flow.
	ui.labelCapabilityFilter->setVisible(false);
	for (QCheckBox * box : { ui.checkBoxThermal, ui.checkBoxVapor, ui.checkBoxLiquid, ui.checkBoxAirFlow,
							 ui.checkBoxSalt, ui.checkBoxVOC })
		box->setVisible(false);
	ui.widgetSimilarMaterialFilter->setVisible(false);
	setupSimilarEdits();
	ui.pushButtonExportList->setVisible(false);

	// No row is selected yet, so this disables the buttons that act on a material and empties the
	// text panes.
	updateSelection();
}


// Besides the named slots this also cuts the lambdas, since they were connected with this dialog
// as their context object. The search for children is recursive, so the selection model inside the
// table view is covered as well.
KorMaterialDBWidget::~KorMaterialDBWidget() {
	// The children outlive this part of the dialog: the base class destroys them, and on the way
	// they still emit (a field with the focus finishes its edit, the models and the selection
	// reset). No slot of this part runs then.
	for (QObject * child : findChildren<QObject *>())
		disconnect(child, nullptr, this, nullptr);
}


// Creates and arranges the widgets row by row. Start values are set here while no slot is
// connected, so they trigger no filter and no search; connecting the slots has to remain the last
// step.
void KorMaterialDBWidget::buildForm() {
	Form & ui = *m_ui;
	setObjectName("KorMaterialDBWidget");
	setWindowTitle(tr("Material database"));
	resize(1133, 649);

	// The helpers create their widgets as children of the dialog; adding them to a layout later
	// moves them to the widget that the layout belongs to.
	auto label = [this](const char * name, const QString & text) {
		QLabel * l = new QLabel(text, this);
		l->setObjectName(name);
		return l;
	};
	auto checkBox = [this](const char * name, const QString & text) {
		QCheckBox * b = new QCheckBox(text, this);
		b->setObjectName(name);
		return b;
	};
	auto pushButton = [this](const char * name, const QString & text) {
		QPushButton * b = new QPushButton(text, this);
		b->setObjectName(name);
		// Buttons in a dialog are auto-default unless told otherwise, and the one with the focus
		// would then answer Enter. With this off, Enter goes to Import, which is made the default
		// button below.
		b->setAutoDefault(false);
		return b;
	};

	QVBoxLayout * top = new QVBoxLayout(this);
	ui.splitter = new QSplitter(Qt::Horizontal, this);
	ui.splitter->setObjectName("splitter");
	top->addWidget(ui.splitter);

	QWidget * browser = new QWidget(ui.splitter);
	browser->setObjectName("widgetBrowser");
	QVBoxLayout * browserLayout = new QVBoxLayout(browser);
	browserLayout->setContentsMargins(0, 0, 0, 0);
	QGridLayout * grid = new QGridLayout;
	grid->setObjectName("gridLayout");
	browserLayout->addLayout(grid);

	// row 0: category, name, language
	QHBoxLayout * row0 = new QHBoxLayout;
	ui.labelCategory = label("labelCategory", tr("Category:"));
	ui.comboBoxCategory = new QComboBox(browser);
	ui.comboBoxCategory->setObjectName("comboBoxCategory");
	ui.comboBoxCategory->setSizeAdjustPolicy(QComboBox::AdjustToContents);
	ui.lineEditName = new QLineEdit(browser);
	ui.lineEditName->setObjectName("lineEditName");
	ui.comboBoxLanguage = new QComboBox(browser);
	ui.comboBoxLanguage->setObjectName("comboBoxLanguage");
	grid->addWidget(ui.labelCategory, 0, 0);
	row0->addWidget(ui.comboBoxCategory);
	row0->addWidget(label("label", tr("Name:")));
	row0->addWidget(ui.lineEditName, 1);
	row0->addWidget(label("label_2", tr("Language:")));
	row0->addWidget(ui.comboBoxLanguage);
	grid->addLayout(row0, 0, 1);

	// row 1: capability filter
	QHBoxLayout * row1 = new QHBoxLayout;
	ui.labelCapabilityFilter = label("labelCapabilityFilter", tr("Capability filter:"));
	ui.checkBoxThermal = checkBox("checkBoxThermal", tr("Thermal transport"));
	// Checked and disabled, so the user cannot clear it and its bit is part of the capability mask
	// from the start.
	ui.checkBoxThermal->setChecked(true);
	ui.checkBoxThermal->setEnabled(false);
	ui.checkBoxVapor = checkBox("checkBoxVapor", tr("Vapor diffusion"));
	ui.checkBoxLiquid = checkBox("checkBoxLiquid", tr("Liquid water transport"));
	ui.checkBoxAirFlow = checkBox("checkBoxAirFlow", tr("Air flow"));
	ui.checkBoxSalt = checkBox("checkBoxSalt", tr("Salt"));
	ui.checkBoxVOC = checkBox("checkBoxVOC", tr("VOC"));
	grid->addWidget(ui.labelCapabilityFilter, 1, 0);
	for (QCheckBox * box : { ui.checkBoxThermal, ui.checkBoxVapor, ui.checkBoxLiquid, ui.checkBoxAirFlow,
							 ui.checkBoxSalt, ui.checkBoxVOC })
		row1->addWidget(box);
	row1->addStretch(1);
	grid->addLayout(row1, 1, 1);

	// row 2: simulation type and similar search
	QHBoxLayout * row2 = new QHBoxLayout;
	ui.radioButtonThermalSimulation = new QRadioButton(tr("thermal"), browser);
	ui.radioButtonThermalSimulation->setObjectName("radioButtonThermalSimulation");
	ui.radioButtonHygrothermalSimulation = new QRadioButton(tr("hygrothermal"), browser);
	ui.radioButtonHygrothermalSimulation->setObjectName("radioButtonHygrothermalSimulation");
	ui.radioButtonHygrothermalSimulation->setChecked(true);
	ui.checkBoxSearchSimilar = checkBox("checkBoxSearchSimilar", tr("search similar material"));
	grid->addWidget(label("labelSimulationType", tr("Simulation type")), 2, 0);
	row2->addWidget(ui.radioButtonThermalSimulation);
	row2->addWidget(ui.radioButtonHygrothermalSimulation);
	row2->addSpacing(20);
	row2->addWidget(ui.checkBoxSearchSimilar);
	row2->addStretch(1);
	grid->addLayout(row2, 2, 1);

	// row 3: values of the similar search
	ui.widgetSimilarMaterialFilter = new QWidget(browser);
	ui.widgetSimilarMaterialFilter->setObjectName("widgetSimilarMaterialFilter");
	ui.widgetSimilarMaterialFilter->setMinimumHeight(44);
	QGridLayout * similar = new QGridLayout(ui.widgetSimilarMaterialFilter);
	similar->setContentsMargins(0, 0, 0, 0);
	// The labels, names and field pointers below are parallel lists: position i stands for the
	// same quantity in all three. The seventh label has no text field and belongs to the number
	// box in column 6.
	const QString similarLabels[7] = { tr("Rho [kg/m3]"), tr("Lambda [W/mK]"), tr("µ [-]"), tr("Aw [kg/m2s05]"),
									   tr("W80 [kg/m3]"), tr("WSat [kg/m3]"), tr("Min. Number") };
	const char * const editNames[6] = { "lineEditDensity", "lineEditLambda", "lineEditMy", "lineEditAw",
										"lineEditTheta80", "lineEditThetaEff" };
	// Holds the addresses of the Form members, so the loop below can store each new field directly
	// in its member.
	Panelo::ValidatingLineEdit ** edits[6] = { &ui.lineEditDensity, &ui.lineEditLambda, &ui.lineEditMy,
											   &ui.lineEditAw, &ui.lineEditTheta80, &ui.lineEditThetaEff };
	for (int i = 0; i < 7; ++i) {
		QLabel * l = new QLabel(similarLabels[i], ui.widgetSimilarMaterialFilter);
		l->setObjectName(QString("labelSimilar%1").arg(i));
		similar->addWidget(l, 0, i);
	}
	for (int i = 0; i < 6; ++i) {
		*edits[i] = new Panelo::ValidatingLineEdit(ui.widgetSimilarMaterialFilter);
		(*edits[i])->setObjectName(editNames[i]);
		similar->addWidget(*edits[i], 1, i);
	}
	ui.spinBoxSimilarMaterialsNumber = new QSpinBox(ui.widgetSimilarMaterialFilter);
	ui.spinBoxSimilarMaterialsNumber->setObjectName("spinBoxSimilarMaterialsNumber");
	ui.spinBoxSimilarMaterialsNumber->setRange(1, 10000);
	// Set before the slots are connected; otherwise the change from 1 to 5 would start a search
	// while the proxy does not exist yet.
	ui.spinBoxSimilarMaterialsNumber->setValue(5);
	similar->addWidget(ui.spinBoxSimilarMaterialsNumber, 1, 6);
	ui.pushButtonUpdateSimilarity = pushButton("pushButtonUpdateSimilarity", tr("Update"));
	// The helper made the button a child of the dialog. As a child of the filter widget it is
	// shown and hidden together with the fields.
	ui.pushButtonUpdateSimilarity->setParent(ui.widgetSimilarMaterialFilter);
	similar->addWidget(ui.pushButtonUpdateSimilarity, 0, 7, 2, 1);
	grid->addWidget(ui.widgetSimilarMaterialFilter, 3, 0, 1, 2);

	// row 4: the table
	ui.tableViewMaterialDB = new QTableView(browser);
	ui.tableViewMaterialDB->setObjectName("tableViewMaterialDB");
	ui.tableViewMaterialDB->setMinimumHeight(300);
	ui.tableViewMaterialDB->setAlternatingRowColors(true);
	// With single selection updateSelection sees at most one row; whole-row selection is what
	// makes selectedRows(0) return it.
	ui.tableViewMaterialDB->setSelectionMode(QAbstractItemView::SingleSelection);
	ui.tableViewMaterialDB->setSelectionBehavior(QAbstractItemView::SelectRows);
	ui.tableViewMaterialDB->horizontalHeader()->setStretchLastSection(true);
	grid->addWidget(ui.tableViewMaterialDB, 4, 0, 1, 2);
	grid->setRowStretch(4, 1);

	// row 5: comments and dates
	QHBoxLayout * row5 = new QHBoxLayout;
	ui.textEditComments = new QTextEdit(browser);
	ui.textEditComments->setObjectName("textEditComments");
	ui.textEditComments->setReadOnly(true);
	ui.textEditDates = new QTextEdit(browser);
	ui.textEditDates->setObjectName("textEditDates");
	ui.textEditDates->setReadOnly(true);
	ui.textEditDates->setMinimumHeight(90);
	row5->addWidget(ui.textEditComments, 5);
	row5->addWidget(ui.textEditDates, 1);
	grid->addLayout(row5, 5, 0, 1, 2);

	// button row
	QHBoxLayout * buttons = new QHBoxLayout;
	ui.checkBoxShowMateriaData = checkBox("checkBoxShowMateriaData", tr("Show material properties"));
	ui.checkBoxShowDeprcated = checkBox("checkBoxShowDeprcated", tr("Show deprecated or removed materials"));
	// The proxy is not told of this start value, since it does not exist yet; later changes reach
	// it through the toggled slot.
	ui.checkBoxShowDeprcated->setChecked(true);
	ui.pushButtonHelp = pushButton("pushButtonHelp", tr("Help"));
	ui.pushButtonImport = pushButton("pushButtonImport", tr("Import"));
	ui.pushButtonImport->setToolTip(tr("Import material into project."));
	ui.pushButtonImport->setDefault(true);
	ui.pushButtonClose = pushButton("pushButtonClose", tr("Close"));
	ui.pushButtonClose->setDefault(false);
	buttons->addWidget(ui.checkBoxShowMateriaData);
	buttons->addWidget(ui.checkBoxShowDeprcated);
	buttons->addStretch(1);
	buttons->addWidget(ui.pushButtonHelp);
	buttons->addWidget(ui.pushButtonImport);
	buttons->addWidget(ui.pushButtonClose);
	// what the last import did
	ui.labelStatus = new QLabel(browser);
	ui.labelStatus->setObjectName("labelStatus");
	ui.labelStatus->setWordWrap(true);
	browserLayout->addWidget(ui.labelStatus);
	browserLayout->addLayout(buttons);

	// tool row
	QHBoxLayout * tools = new QHBoxLayout;
	const QString iconDir = ":/gfx/actions/32x32/Materialdatenbankansicht/";
	// without its icon in the resources a button shows a short text
	auto toolButton = [&](const char * name, const char * icon, const QString & text, const QString & toolTip) {
		QToolButton * b = new QToolButton(browser);
		b->setObjectName(name);
		b->setText(text);
		// QFile::exists also accepts paths into the compiled resources, which begin with ":/", so
		// a missing icon is noticed here instead of giving an empty button.
		if (QFile::exists(iconDir + icon)) {
			b->setIcon(QIcon(iconDir + icon));
			b->setToolButtonStyle(Qt::ToolButtonIconOnly);
		}
		else
			b->setToolButtonStyle(Qt::ToolButtonTextOnly);
		b->setIconSize(QSize(24, 24));
		b->setToolTip(toolTip);
		tools->addWidget(b);
		return b;
	};
	ui.toolButtonAdd = toolButton("toolButtonAdd", "Neues-Material-zur-Datenbank.png", tr("New"),
								  tr("Create new material."));
	ui.toolButtonModify = toolButton("toolButtonModify", "Bearbeite-Material-in-der-Datenbank.png", tr("Edit"),
									 tr("Edit currently selected material data."));
	ui.toolButtonDuplicate = toolButton("toolButtonDuplicate", "Kopiere-Material-von-DB-zuNutzerDB.png", tr("Duplicate"),
										tr("Create a modified material based on currently selected material."));
	ui.toolButtonRemove = toolButton("toolButtonRemove", "Delete-Material-from-DB.png", tr("Remove"),
									 tr("Remove currently selected material(s)."));
	ui.toolButtonViewMaterial = toolButton("toolButtonViewMaterial", "Materialeigenschaften-anzeigen.png", tr("View"),
										   tr("Opens material view and edit dialog."));
	if (ui.toolButtonViewMaterial->toolButtonStyle() == Qt::ToolButtonIconOnly)
		ui.toolButtonViewMaterial->setText("...");
	ui.toolButtonViewMaterial->setMinimumSize(32, 31);
	tools->addStretch(1);
	ui.pushButtonExportList = pushButton("pushButtonExportList", tr("Export list"));
	ui.pushButtonExportList->setToolTip(tr("Export all currently visible materials as csv with the basic parameter"));
	tools->addWidget(ui.pushButtonExportList);
	browserLayout->addLayout(tools);
	QFrame * line = new QFrame(browser);
	line->setObjectName("frame");
	line->setFrameShape(QFrame::HLine);
	line->setFrameShadow(QFrame::Sunken);
	browserLayout->addWidget(line);

	// the material view
	ui.groupBoxMaterialView = new QGroupBox(tr("Material View"), ui.splitter);
	ui.groupBoxMaterialView->setObjectName("groupBoxMaterialView");
	QVBoxLayout * viewLayout = new QVBoxLayout(ui.groupBoxMaterialView);
	viewLayout->setContentsMargins(0, 0, 0, 0);
	viewLayout->setSpacing(0);
	ui.widgetChartView = new KorMaterialViewChartWidget(ui.groupBoxMaterialView);
	ui.widgetChartView->setObjectName("widgetChartView");
	viewLayout->addWidget(ui.widgetChartView);
	// Extra width is shared 3 to 2 between the table side and the material view: of 100 additional
	// pixels 60 go to the table.
	ui.splitter->setStretchFactor(0, 3);
	ui.splitter->setStretchFactor(1, 2);

	// Connects each slot named on_<object name>_<signal> to the child with that object name. It
	// finds only children that already exist and carry their name, and a renamed object loses its
	// slot without a compile error.
	QMetaObject::connectSlotsByName(this);
}


// Keeps the limit and the error text of each field in one table row, so both can be changed
// together. The table must be built after buildForm, because it copies the field pointers.
void KorMaterialDBWidget::setupSimilarEdits() {
	Form & ui = *m_ui;
	// Stands for "no upper limit" in the two fields whose message names only a lower one.
	const double largest = std::numeric_limits<double>::max();
	const struct {
		Panelo::ValidatingLineEdit *	edit;
		double							upper;
		QString							text;
	} limits[6] = {
		{ ui.lineEditDensity, 23000, tr("Density must be between 0 and 23000kg/m3") },
		{ ui.lineEditLambda, 100000, tr("Lambda must be between 0 and 100000W/mK") },
		{ ui.lineEditMy, largest, tr("mew must be greater 0") },
		{ ui.lineEditAw, largest, tr("Aw must be greater 0") },
		{ ui.lineEditTheta80, 1000, tr("w80 must be between 0 and 1000kg/m3") },
		{ ui.lineEditThetaEff, 1000, tr("wEff must be between 0 and 1000kg/m3") },
	};
	for (const auto & l : limits) {
		l.edit->setup(0, l.upper, l.text, true, true);
		l.edit->setValue(0);
		l.edit->isValid();
		// editingFinished comes with Enter and when the field loses the focus, not with each key,
		// so the ranking is not repeated while a number is being typed.
		connect(l.edit, &QLineEdit::editingFinished, this, &KorMaterialDBWidget::paraSimilarMaterialEditingFinished);
	}
}


// Prepares the dialog for another run, since the same object can be opened repeatedly while the
// project and its materials change in between.
int KorMaterialDBWidget::exec() {
	Form & ui = *m_ui;
	// the model's language was set in the constructor (English when the user's is not offered)
	readTabelSettings();
	// The icons take their height from the table's rows, so the row height has to be set before;
	// the constructor does that.
	m_model->updateIcons(ICON_WIDTH, rowHeight());
	ui.tableViewMaterialDB->clearSelection();
	// Called directly because clearing an already empty selection emits no signal, and the panes
	// and buttons have to be in their empty state in any case.
	updateSelection();
	ui.labelStatus->clear();
	m_model->updateMaterialsInProject();
	// Has to follow readTabelSettings: restoring the boxes emits no clicked signal, so the proxy
	// would otherwise keep the mask of the previous run.
	m_proxy->setCapabilityMask(capabilityMask());
	ui.groupBoxMaterialView->setVisible(false);
	const int result = QDialog::exec();
	// Runs however the dialog was left, so widths and filter boxes are kept after Close and after
	// Escape alike.
	saveTabelSettings();
	return result;
}


// Starts from cleared filters, so nothing of an earlier search mixes with the preset. The moisture
// contents of the preset are volume fractions, while the fields show kg/m3.
void KorMaterialDBWidget::presetSearch(const SearchPreset & preset, bool hygrothermal) {
	Form & ui = *m_ui;
	resetFilters();
	ui.lineEditName->setText(preset.m_name);
	if (hygrothermal)
		ui.radioButtonHygrothermalSimulation->setChecked(true);
	else
		ui.radioButtonThermalSimulation->setChecked(true);
	// The order of this list is of no importance, as it is only tested for a positive value.
	// Without one the similarity search stays off, as resetFilters left it.
	const double values[6] = { preset.m_density, preset.m_lambda, preset.m_mew, preset.m_theta80,
							   preset.m_thetaEff, preset.m_aw };
	if (std::none_of(values, values + 6, [](double v) { return v > 0; }))
		return;
	ui.checkBoxSearchSimilar->setChecked(true);
	// The slot that shows the fields listens to clicked, which setChecked does not emit, so they
	// are shown here by hand.
	ui.widgetSimilarMaterialFilter->setVisible(true);
	// A fraction of 0.2 is entered as 200 kg/m3; runSimilarSearch divides by 1000 again before it
	// compares.
	const std::pair<Panelo::ValidatingLineEdit *, double> edits[6] = {
		{ ui.lineEditDensity, preset.m_density }, { ui.lineEditLambda, preset.m_lambda },
		{ ui.lineEditMy, preset.m_mew }, { ui.lineEditAw, preset.m_aw },
		{ ui.lineEditTheta80, preset.m_theta80 * 1000 }, { ui.lineEditThetaEff, preset.m_thetaEff * 1000 } };
	for (const auto & e : edits) {
		e.first->setValue(e.second);
		if (!e.first->isValid())
			e.first->m_lastValidValue = 0;
	}
	// One search after the loop is enough and necessary: it reads all six fields, so they must all
	// hold their new values first.
	runSimilarSearch();
}


// Some of the widgets inform the proxy through their slots, others do not react to changes made by
// the code; for these the filter is reset directly beside the widget.
void KorMaterialDBWidget::resetFilters() {
	Form & ui = *m_ui;
	ui.comboBoxCategory->setCurrentIndex(0);
	ui.lineEditName->clear();
	// The name slot reacts to textEdited, which only typing emits. Clearing the field alone would
	// leave the old name filter active in the proxy.
	m_proxy->setNameFilter(QString());
	ui.checkBoxShowDeprcated->setChecked(false);
	ui.checkBoxSearchSimilar->setChecked(false);
	ui.widgetSimilarMaterialFilter->setVisible(false);
	for (Panelo::ValidatingLineEdit * edit : { ui.lineEditDensity, ui.lineEditLambda, ui.lineEditMy,
											   ui.lineEditAw, ui.lineEditTheta80, ui.lineEditThetaEff })
	{
		edit->setValue(0);
		edit->isValid();
	}
	// Needed in addition to unchecking the box, because its slot runs only on a click; the model
	// would go on colouring by the old values.
	clearSimilarity();
	ui.radioButtonHygrothermalSimulation->setChecked(true);
}


// Adds one bit for each checked box. As every bit occurs once, adding equals combining: thermal,
// vapor and liquid give 1 + 2 + 4 = 7.
int KorMaterialDBWidget::capabilityMask() const {
	const Form & ui = *m_ui;
	int mask = 0;
	const std::pair<QCheckBox *, int> boxes[6] = { { ui.checkBoxThermal, 1 }, { ui.checkBoxVapor, 2 },
		{ ui.checkBoxLiquid, 4 }, { ui.checkBoxAirFlow, 8 }, { ui.checkBoxSalt, 16 }, { ui.checkBoxVOC, 32 } };
	for (const auto & b : boxes)
		if (b.first->isChecked())
			mask += b.second;
	return mask;
}


// The vertical header is hidden, but its section size still determines the height of the rows.
int KorMaterialDBWidget::rowHeight() const {
	return m_ui->tableViewMaterialDB->verticalHeader()->defaultSectionSize();
}


// ---- filters ----

void KorMaterialDBWidget::on_comboBoxCategory_currentIndexChanged(int index) {
	// The index is passed on with its offset: 0 means all categories, and 1 is the first category.
	m_proxy->setCategoryIndex(index);
	// The slot ignores its arguments and reads the current selection itself, so empty ones do. It
	// brings the panes in line when the filter has removed the selected row.
	onMaterialSelectionChanged(QItemSelection(), QItemSelection());
}


void KorMaterialDBWidget::on_lineEditName_textEdited(const QString & arg1) {
	m_proxy->setNameFilter(arg1);
	onMaterialSelectionChanged(QItemSelection(), QItemSelection());
}


void KorMaterialDBWidget::on_checkBoxShowDeprcated_toggled(bool checked) {
	m_proxy->setShowDeprecated(checked);
}


void KorMaterialDBWidget::checkBoxCapabilitiesClicked() {
	m_proxy->setCapabilityMask(capabilityMask());
}


void KorMaterialDBWidget::on_radioButtonThermalSimulation_toggled(bool) {
	// A switch between the two radio buttons calls both slots, and neither looks at the state. Qt
	// unchecks the old button before the new one reports, so the slot of the newly checked button
	// runs last and decides.
	m_proxy->setSimulationType(0);
}


void KorMaterialDBWidget::on_radioButtonHygrothermalSimulation_toggled(bool) {
	m_proxy->setSimulationType(1);
}


void KorMaterialDBWidget::on_comboBoxLanguage_currentIndexChanged(int index) {
	// The item data holds the code ("en", "de", "it"); the visible text is translated and would
	// not do as a language ID.
	m_model->setLangId(m_ui->comboBoxLanguage->itemData(index).toString().toStdString());
	m_ui->groupBoxMaterialView->setVisible(false);
}


// ---- selection ----

void KorMaterialDBWidget::onMaterialSelectionChanged(const QItemSelection &, const QItemSelection &) {
	updateSelection();
}


// Derives the state of buttons and panes entirely from the current selection, so it can be called
// at any time and repeatedly. It has to run after every change that may drop or move the
// selection.
void KorMaterialDBWidget::updateSelection() {
	Form & ui = *m_ui;
	const QModelIndexList rows = ui.tableViewMaterialDB->selectionModel()->selectedRows(0);
	if (rows.isEmpty()) {
		for (QWidget * w : std::initializer_list<QWidget *>{ ui.toolButtonRemove, ui.pushButtonImport,
				ui.toolButtonModify, ui.toolButtonViewMaterial, ui.toolButtonDuplicate })
			w->setEnabled(false);
		ui.groupBoxMaterialView->setVisible(false);
		ui.checkBoxShowMateriaData->setEnabled(false);
		ui.textEditComments->clear();
		ui.textEditDates->clear();
		return;
	}
	ui.checkBoxShowMateriaData->setEnabled(true);
	// The group box follows the check box again, since an empty selection hides it without
	// changing the box.
	ui.groupBoxMaterialView->setVisible(ui.checkBoxShowMateriaData->isChecked());
	const bool single = rows.size() == 1;
	for (QWidget * w : std::initializer_list<QWidget *>{ ui.pushButtonImport, ui.toolButtonModify,
			ui.toolButtonViewMaterial, ui.toolButtonDuplicate })
		w->setEnabled(single);
	const int sourceRow = m_proxy->mapToSource(rows.first()).row();
	// Only rows of the user database can be removed; on_toolButtonRemove_clicked checks this once
	// more before it deletes a file.
	ui.toolButtonRemove->setEnabled(KorMaterialDBTableModel::isUserRow(sourceRow));
	// A reference into one of the lists in KorSettings. It is good for this call, but must not be
	// kept beyond a change to the list.
	const PORA::Material & material = KorMaterialDBTableModel::entry(sourceRow).material();
	ui.widgetChartView->setMaterial(material);
	showComments(material);
	showDates(material);
}


void KorMaterialDBWidget::showComments(const PORA::Material & material) {
	const PORA::MaterialIdentification & ident = material.m_identification;
	std::string lang = m_ui->comboBoxLanguage->currentData().toString().toStdString();
	// English stands in when the material has no comment in the chosen language.
	if (!ident.m_comments.hasLanguage(lang))
		lang = "en";
	QStringList html;
	// The headings contain their HTML tags in the translatable text and are inserted as they are;
	// only the texts that come from the material are escaped.
	html << "<html><body>" << tr("<h2>Comments</h2>")
		 << htmlLines(QString::fromStdString(ident.m_comments.string(lang, false)));
	if (!ident.m_dataSheetSource.empty()) {
		html << tr("<h2>Producer data sheet</h2>")
			 << QString("%1<br>").arg(QString::fromStdString(ident.m_dataSheetSource).toHtmlEscaped());
	}
	html << "</body></html>";
	m_ui->textEditComments->setHtml(html.join("\n"));
}


void KorMaterialDBWidget::showDates(const PORA::Material & material) {
	const PORA::MaterialIdentification & ident = material.m_identification;
	QStringList html;
	html << "<html><body>" << tr("<h2>Dates</h2>");
	// Pairs each date text with its heading. The pointers avoid copies and refer to the material
	// passed in, which outlives this list.
	const std::pair<const std::string *, QString> dates[3] = {
		{ &ident.m_date, tr("<h3>Data set date</h3>") },
		{ &ident.m_productionDate, tr("<h3>Production date</h3>") },
		{ &ident.m_samplingDate, tr("<h3>Sampling date</h3>") } };
	for (const auto & d : dates) {
		const QDate date = KorGuiUtils::parseDate(*d.first);
		// An empty or unreadable date drops out together with its heading. A valid one such as 5
		// March 2015 is shown as "05.03. 2015".
		if (!date.isValid())
			continue;
		html << d.second << date.toString("dd.MM. yyyy");
	}
	html << "</body></html>";
	m_ui->textEditDates->setHtml(html.join("\n"));
}


void KorMaterialDBWidget::on_checkBoxShowMateriaData_toggled(bool checked) {
	m_ui->groupBoxMaterialView->setVisible(checked);
}


// ---- import ----

bool KorMaterialDBWidget::importsHandedOver() const {
	// The connection itself is the switch between the two ways of importing; there is no separate
	// flag. A caller that wants to collect materials has to connect before the first import and
	// disconnect to end it.
	return isSignalConnected(QMetaMethod::fromSignal(&KorMaterialDBWidget::materialAddedFromDB));
}


void KorMaterialDBWidget::on_tableViewMaterialDB_doubleClicked(const QModelIndex & index) {
	const KorProjectHandler * handler = KorProjectHandler::instance();
	// a double click imports the row as Import does: to the caller that collects the imports (the
	// new-project assistant), else into the open project
	if (!index.isValid() || (!importsHandedOver() && (handler == nullptr || !handler->isValid())))
		return;
	importMaterial(m_proxy->mapToSource(index).row());
}


void KorMaterialDBWidget::on_pushButtonImport_clicked() {
	// The rows are collected before the first import, because an import may change the model and
	// with it the indexes of the selection. The set also removes duplicates and gives ascending
	// source rows.
	std::set<int> sourceRows;
	for (const QModelIndex & index : m_ui->tableViewMaterialDB->selectionModel()->selectedRows(0))
		sourceRows.insert(m_proxy->mapToSource(index).row());
	for (int row : sourceRows)
		importMaterial(row);
}


// Builds a material reference, hands it over or adds it to the project, and then marks the row.
// Each early return leaves the row unmarked and the status line as it was.
void KorMaterialDBWidget::importMaterial(int sourceRow) {
	if (sourceRow < 0 || sourceRow >= m_model->rowCount())
		return;
	const PORA::Material & material = KorMaterialDBTableModel::entry(sourceRow).material();
	KORVINA::MaterialReference reference;
	reference.m_color = material.m_identification.m_color;
	reference.m_hatchCode = material.m_identification.m_hatching;
	const QString name = m_model->data(m_model->index(sourceRow, KorMaterialDBTableModel::Col_Name), Qt::UserRole).toString();
	// Combines name and ID, so "Brick" with the ID 2015 becomes "Brick [2015]" and materials of
	// the same name can be told apart.
	reference.m_displayName = QString("%1 [%2]").arg(name).arg(material.m_ID).toStdString();
	try {
		const bool user = KorMaterialDBTableModel::isUserRow(sourceRow);
		const int type = user ? KorSettings::UserMaterialDatabase : KorSettings::MaterialDatabase;
		// Stores the file relative to its database directory behind a placeholder, so the project
		// does not depend on where the database lies. With the directory /db the file
		// /db/wood/oak_5.m6 is kept as the placeholder followed by wood/oak_5.m6.
		const ZEK::Path directory = KorGuiUtils::toPath(KorSettings::instance()->directory(type));
		const ZEK::Path placeholder(std::string("${") + KorSettings::PLACEHOLDER_NAMES[type] + "}");
		reference.m_filename = placeholder / material.m_filename.relativePath(directory);
	}
	catch (ZEK::Exception &) {
		// An invalid file name marks the failure; the comparison with the project's own
		// placeholders below is skipped for it.
		reference.m_filename = ZEK::Path();
	}

	KorProjectHandler * handler = KorProjectHandler::instance();
	if (importsHandedOver()) {
		// opened by a caller that collects the materials (the new-project assistant): the open
		// project, if any, is not touched
		emit materialAddedFromDB(reference);
	}
	else if (handler != nullptr && handler->isValid()) {
		// a project that defines the database directory itself would find another file there
		try {
			if (reference.m_filename.isValid()
				&& handler->replacePathPlaceholders(reference.m_filename).absolutePath().str()
					!= material.m_filename.absolutePath().str())
			{
				reference.m_filename = material.m_filename.absolutePath();
			}
		}
		catch (ZEK::Exception &) {
			reference.m_filename = material.m_filename.absolutePath();
		}
		// Compares the paths as stored text, so it has to come after the choice between
		// placeholder and absolute path above.
		for (const KORVINA::MaterialReference & r : handler->project().m_materials.m_materials) {
			if (r.m_filename.str() == reference.m_filename.str()) {
				Panelo::Dialogs::critical(this, tr("Material Import"),
										  tr("Material has been imported already into the project."));
				return;
			}
		}
		KorMaterialReferenceEditDialog dialog(nullptr);
		// Cancelling ends the import here, before anything has been added to the project.
		if (!dialog.edit(reference, -1))
			return;
		// The material enters the project through an undo action, so the user can take the import
		// back.
		KorUndoAddMaterial::createUndoAction(reference);
	}
	m_model->markMaterialInProject(sourceRow);
	m_ui->labelStatus->setText(tr("Imported '%1' into the project. Import more materials, or Close.")
		.arg(QString::fromStdString(reference.m_displayName)));
}


// Widens columns that are too narrow and narrows none, so widths chosen by the user survive and
// repeated calls do no harm. It runs after the settings are read, after each model reset and on
// showing.
void KorMaterialDBWidget::fitColumns() {
	QTableView * table = m_ui->tableViewMaterialDB;
	QHeaderView * header = table->horizontalHeader();
	// Leaves room on both sides of the text plus 8 pixels: a style with a focus margin of 3 gives
	// 2 * (3 + 1) + 8 = 16.
	const int margin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1) + 8;
	// every column shows its whole title (the icon column has none; the file path column, the last,
	// stretches beyond its title when there is room); titles may be drawn in bold, and the sorted
	// column carries the sort indicator besides
	QFont boldHeader = header->font();
	boldHeader.setBold(true);
	const QFontMetrics headerMetrics(boldHeader);
	const int indicator = table->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header)
		+ table->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
	for (int c = 0; c < KorMaterialDBTableModel::NUM_Columns; ++c) {
		if (c == KorMaterialDBTableModel::Col_Parametrization)
			continue;
		const QString title = m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
		// Takes the larger of the header's own estimate and the width of the bold title, because
		// the estimate may be based on the normal font and may leave out the sort indicator.
		const int needed = std::max(header->sectionSizeHint(c),
			headerMetrics.horizontalAdvance(title) + margin + indicator);
		if (table->columnWidth(c) < needed)
			table->setColumnWidth(c, needed);
	}
	// the IDs of imported materials are shown in bold: the ID column fits the widest of them so
	QFont bold = table->font();
	bold.setBold(true);
	const QFontMetrics metrics(bold);
	int needed = 0;
	// Goes through the model and not the proxy, so IDs hidden by a filter count too and the column
	// need not be fitted again when a filter changes. An empty table leaves the needed width at 0.
	for (int row = 0; row < m_model->rowCount(); ++row) {
		const QString id = m_model->index(row, KorMaterialDBTableModel::Col_ID).data().toString();
		needed = std::max(needed, metrics.horizontalAdvance(id) + margin);
	}
	if (table->columnWidth(KorMaterialDBTableModel::Col_ID) < needed)
		table->setColumnWidth(KorMaterialDBTableModel::Col_ID, needed);
}


void KorMaterialDBWidget::showEvent(QShowEvent * event) {
	// The event also comes when a minimized window is restored; fitting the columns once more
	// changes nothing then, unless one has become too narrow.
	QDialog::showEvent(event);
	fitColumns();
}


void KorMaterialDBWidget::on_pushButtonClose_clicked() {
	// Closing ends the event loop in exec, which then saves the table settings.
	close();
}


void KorMaterialDBWidget::on_pushButtonHelp_clicked() {
	KorWebPage::open(this, KorSettings::URLHelper_MaterialDBDialog);
}


// ---- similar-material search ----

void KorMaterialDBWidget::on_checkBoxSearchSimilar_clicked(bool checked) {
	// Checking the box only shows the fields. A search starts when a field or the number is
	// changed or with the Update button.
	m_ui->widgetSimilarMaterialFilter->setVisible(checked);
	if (!checked)
		clearSimilarity();
}


void KorMaterialDBWidget::paraSimilarMaterialEditingFinished() {
	runSimilarSearch();
}


void KorMaterialDBWidget::on_pushButtonUpdateSimilarity_clicked() {
	// a field showing a text it does not take gets the focus back and names its reason
	Panelo::LanguageHandler::holdRefusedText(m_ui->widgetSimilarMaterialFilter);
	runSimilarSearch();
}


void KorMaterialDBWidget::on_spinBoxSimilarMaterialsNumber_valueChanged(int) {
	runSimilarSearch();
}


// Model and proxy each keep their own copy of the search, so both have to be switched off;
// otherwise the colours and the rows shown would follow different searches.
void KorMaterialDBWidget::clearSimilarity() {
	KorMaterialDBTableModel::ReferenceValues off;
	off.fill(-1);
	m_proxy->setSimilarity(off, SIMILARITY_OFF_THRESHOLD);
	m_model->setSimilarity(off, SIMILARITY_OFF_THRESHOLD);
}


// Turns the wanted number of materials into a limit for the deviation: it ranks the rows that the
// other filters let through and gives the resulting threshold to proxy and model.
void KorMaterialDBWidget::runSimilarSearch() {
	const Form & ui = *m_ui;
	// the number of a field's whole text; a text the field does not take is no criterion (the
	// last number taken while typing, "2000" of "2000e", is none of the user's)
	auto taken = [](Panelo::ValidatingLineEdit * edit) {
		// isValid is asked first and parseValue only after it has agreed. A refused text gives -1,
		// the mark for "not given".
		double value = 0;
		return edit->isValid() && edit->parseValue(value) ? value : -1.0;
	};
	// RHO, LAMBDA, MEW, AW, THETA_80, THETA_POR, THETA_EFF
	const double theta80 = taken(ui.lineEditTheta80);
	const double thetaEff = taken(ui.lineEditThetaEff);
	// The positions are fixed by ReferenceValues and differ from a simple list of the fields:
	// THETA_POR has no field and stays -1. Moisture contents go from kg/m3 to fractions, 200
	// becoming 0.2, and a 0 counts as not given.
	const KorMaterialDBTableModel::ReferenceValues values = {
		taken(ui.lineEditDensity), taken(ui.lineEditLambda), taken(ui.lineEditMy),
		taken(ui.lineEditAw), theta80 > 0 ? theta80 / 1000 : -1, -1,
		thetaEff > 0 ? thetaEff / 1000 : -1 };
	// The flags tell deviation which of the values to use. With density and lambda alone they are
	// 2 + 4 = 6.
	const int flags = KorMaterialDBTableModel::similarityFlags(values);
	// The old search has to be off before the rows are counted, or the new ranking would see only
	// what the last one left. It also means that the early returns below end with no search
	// active.
	clearSimilarity();
	// while a field shows a text it does not take, the other fields alone are not what is shown:
	// nothing is ranked
	for (const Panelo::ValidatingLineEdit * edit : { ui.lineEditDensity, ui.lineEditLambda, ui.lineEditMy,
		 ui.lineEditAw, ui.lineEditTheta80, ui.lineEditThetaEff })
		if (!Panelo::LanguageHandler::refusedText(edit).isEmpty())
			return;
	const int rows = m_proxy->rowCount();
	if (flags == 0 || rows == 0)
		return;
	std::vector<double> deviations;
	deviations.reserve(static_cast<size_t>(rows));
	for (int r = 0; r < rows; ++r) {
		// Row r of the proxy is any row of the model, depending on filter and sorting, so each one
		// is mapped before its entry is read.
		const int sourceRow = m_proxy->mapToSource(m_proxy->index(r, 0)).row();
		deviations.push_back(KorMaterialDBTableModel::deviation(KorMaterialDBTableModel::entry(sourceRow), values, flags));
	}
	std::sort(deviations.begin(), deviations.end());
	const size_t n = static_cast<size_t>(ui.spinBoxSimilarMaterialsNumber->value());
	// With a number of 5 and 8 rows the limit is deviations[5], the sixth smallest value. With 5
	// rows or fewer it is the largest one; the list is not empty here because rows was checked
	// above.
	double threshold = deviations.size() > n ? deviations[n] : deviations.back();
	// Raises a positive limit by one percent, 0.20 to 0.202, so the row that set it lies below the
	// threshold and does not depend on an exact comparison of floating-point numbers.
	threshold *= 1.01;
	// Both get the same values and threshold, so the colours of the model match the proxy's idea
	// of a similar material.
	m_proxy->setSimilarity(values, threshold);
	m_model->setSimilarity(values, threshold);
}


// ---- table settings ----

void KorMaterialDBWidget::saveTabelSettings() {
	// Passed to the store checks and to sync, so their messages name this method as the origin.
	const char * const FUNC_ID = "[KorMaterialDBWidget::saveTabelSettings]";
	const KorSettings & s = *KorSettings::instance();
	// a store that is not to be written is named in the log and left as it is
	if (!s.storeRefusal(FUNC_ID).isEmpty())
		return;
	QSettings settings(s.m_organization, s.m_appName);
	settings.beginGroup(SETTINGS_GROUP);
	// The keys are the names of the columns, not their numbers: columns can be reordered without
	// mixing up stored widths, while a renamed one loses its width.
	for (int c = 0; c < KorMaterialDBTableModel::NUM_Columns; ++c)
		settings.setValue(KorMaterialDBTableModel::columnKey(c), m_ui->tableViewMaterialDB->columnWidth(c));
	// Of the filters these four are kept. Category, name, simulation type and the similarity
	// search are not stored.
	settings.setValue("FilterVaporTransport", m_ui->checkBoxVapor->isChecked());
	settings.setValue("FilterLiquidTransport", m_ui->checkBoxLiquid->isChecked());
	settings.setValue("FilterAirTransport", m_ui->checkBoxAirFlow->isChecked());
	settings.setValue("FilterShowDeprecated", m_ui->checkBoxShowDeprcated->isChecked());
	settings.endGroup();
	KorSettings::sync(settings, FUNC_ID);
}


// Restores widths first and filter boxes second. A missing value leaves the present state, because
// each read names the current one as its default.
void KorMaterialDBWidget::readTabelSettings() {
	Form & ui = *m_ui;
	const KorSettings & s = *KorSettings::instance();
	// a store that is no file (a FIFO would hold the view for ever) is not read: first-run widths
	if (!s.storeReadable()) {
		ui.tableViewMaterialDB->resizeColumnsToContents();
		// The icon column is set by hand after the automatic sizing: the icon's width plus 2
		// pixels.
		ui.tableViewMaterialDB->setColumnWidth(KorMaterialDBTableModel::Col_Parametrization, ICON_WIDTH + 2);
		fitColumns();
		return;
	}
	QSettings settings(s.m_organization, s.m_appName);
	settings.beginGroup(SETTINGS_GROUP);
	// The width of the ID column stands for all of them: saveTabelSettings writes every column, so
	// without this key nothing has been saved yet.
	if (settings.contains(KorMaterialDBTableModel::columnKey(KorMaterialDBTableModel::Col_ID))) {
		for (int c = 0; c < KorMaterialDBTableModel::NUM_Columns; ++c) {
			const QString key = KorMaterialDBTableModel::columnKey(c);
			ui.tableViewMaterialDB->setColumnWidth(c, settings.value(key, ui.tableViewMaterialDB->columnWidth(c)).toInt());
		}
	}
	else {
		// first run: widths that show headers and values
		ui.tableViewMaterialDB->resizeColumnsToContents();
		ui.tableViewMaterialDB->setColumnWidth(KorMaterialDBTableModel::Col_Parametrization, ICON_WIDTH + 2);
	}
	ui.checkBoxVapor->setChecked(settings.value("FilterVaporTransport", ui.checkBoxVapor->isChecked()).toBool());
	ui.checkBoxLiquid->setChecked(settings.value("FilterLiquidTransport", ui.checkBoxLiquid->isChecked()).toBool());
	ui.checkBoxAirFlow->setChecked(settings.value("FilterAirTransport", ui.checkBoxAirFlow->isChecked()).toBool());
	// This box informs the proxy through its toggled slot as soon as its state changes. The three
	// boxes above have only a clicked connection and wait for the mask that exec sets.
	ui.checkBoxShowDeprcated->setChecked(settings.value("FilterShowDeprecated", ui.checkBoxShowDeprcated->isChecked()).toBool());
	settings.endGroup();
	// Stored widths may be too small for titles in another language or for longer IDs, so they are
	// checked after loading.
	fitColumns();
}


// ---- list export ----

void KorMaterialDBWidget::on_pushButtonExportList_clicked() {
	// Collects what the table shows, in its present order. The pointers lead into the lists of
	// KorSettings and hold only while no entry is added or removed there, that is, for the time of
	// this modal dialog.
	std::vector<const KorMaterialDBEntry *> entries;
	for (int r = 0; r < m_proxy->rowCount(); ++r)
		entries.push_back(&KorMaterialDBTableModel::entry(m_proxy->mapToSource(m_proxy->index(r, 0)).row()));
	KorMaterialListExportDialog dialog(nullptr);
	dialog.setMaterials(entries);
	if (Panelo::Dialogs::exec(dialog) != QDialog::Accepted)
		return;
	if (dialog.exportMaterials())
		Panelo::Dialogs::information(this, tr("Material list export"),
									 tr("The list of all visible materials was successfully exported as csv file."));
	else
		Panelo::Dialogs::information(this, tr("Material list export"), tr("Error while exporting csv file."));
}


// ---- user database ----

KorMaterialEditDialog * KorMaterialDBWidget::editDialog() {
	// Created on first use and then kept as a child of this dialog, so later calls get the same
	// editor. Its language is set once, at creation.
	if (m_editDialog == nullptr) {
		m_editDialog = new KorMaterialEditDialog(this);
		m_editDialog->setLanguage(KorSettings::instance()->m_langId.toStdString());
	}
	return m_editDialog;
}


void KorMaterialDBWidget::selectProxyRow(int proxyRow) {
	QTableView * table = m_ui->tableViewMaterialDB;
	const QModelIndex index = m_proxy->index(proxyRow, 0);
	// The Rows flag is needed because selectedRows returns only rows whose cells are all selected;
	// a single selected cell would look like no selection to updateSelection. Callers pass a row
	// that exists.
	table->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
	table->scrollTo(index);
}


// Asks for a file and returns its name relative to the user directory, ending in "_<ID>.m6". An
// empty result means cancelled or refused; a refusal has then already been reported.
QString KorMaterialDBWidget::selectNewMaterialFileName() {
	const KorSettings & settings = *KorSettings::instance();
	const QString userDir = userDirectory();
	// mkpath also succeeds when the directory exists, so this both creates it on first use and
	// checks it later.
	if (!QDir().mkpath(userDir)) {
		Panelo::Dialogs::critical(this, tr("Error creating directory"),
			tr("Cannot create directory '%1' for user material database.").arg(userDir));
		return QString();
	}
	KorSettings::instance()->showDoNotShowAgainMessage(this, "matfile_with_id_suffix", tr("New material IDs"),
		tr("When specifying a new material file name, you can use the suffix '_XXX' to explicitly specify the new "
		   "material ID, which otherwise would be random-generated. For example, 'brick_2015' will set the material "
		   "ID 2015 in the new material."));
	const QString chosen = Panelo::Dialogs::getSaveFileName(this, tr("Select material file name"), userDir,
		tr("Material files (*.m6)"), KorGuiUtils::fileDialogOptions());
	if (chosen.isEmpty())
		return QString();

	ZEK::Path path = KorGuiUtils::toPath(chosen).relativePath(KorGuiUtils::toPath(userDir));
	// the ID suffix: a number after the last "_" of the file name; any other text there is part of the name
	const std::string stem = path.withoutExtension().filename().str();
	const size_t underscore = stem.rfind('_');
	// Requires at least one digit and nothing but digits after the last underscore: "brick_2015"
	// has an ID suffix, "brick_red" and "brick_" have none and keep their whole text as the name.
	const bool hasIdSuffix = underscore != std::string::npos && underscore + 1 < stem.size()
		&& stem.find_first_not_of("0123456789", underscore + 1) == std::string::npos;
	unsigned int id = hasIdSuffix ? idFromFileName(QString::fromStdString(stem)) : 0;
	// Covers a name without a suffix and also "brick_0", whose 0 is not an ID; its suffix is
	// replaced by the new number below.
	if (id == 0) {
		id = settings.nextUserMaterialId();
	}
	else {
		// Refuses the whole range up to the largest built-in ID and not just the numbers in use.
		// If that ID is 1800, a chosen 1500 is refused and 2015 is accepted.
		if (id <= largestId(settings.m_dbMaterials)) {
			Panelo::Dialogs::critical(this, tr("Invalid material ID"),
				tr("The material ID %1 is already used by a built-in material.").arg(id));
			return QString();
		}
	}
	if (path.extension() != "m6")
		path.addExtension("m6");
	// replace the ID suffix, or append one
	const std::string text = path.withoutExtension().str();
	const std::string base = hasIdSuffix ? text.substr(0, text.rfind('_')) : text;
	// The number is filled into its own small pattern and then appended, so a percent sign in the
	// chosen name is not taken for a placeholder.
	const QString result = QString::fromStdString(base) + QString("_%1.m6").arg(id);

	// the ID must not be carried by another file of the user database
	const QString absolute = resolvedPath(USER_MATERIAL_DB_PLACEHOLDER + "/" + result);
	for (const KorMaterialDBEntry & e : settings.m_userDbMaterials) {
		// The same ID is allowed when the entry belongs to the very file that was chosen: the user
		// then overwrites that material and it keeps its number.
		if (e.material().m_ID == static_cast<int>(id) && absolutePath(e.material().m_filename) != absolute) {
			Panelo::Dialogs::critical(this, tr("Invalid material ID"),
				tr("The material ID %1 is already used by a user material.").arg(id));
			return QString();
		}
	}
	return result;
}


// Fills both arguments for the selected row. Without a selection both stay as they were, so the
// callers pass an empty path and test it afterwards.
void KorMaterialDBWidget::loadSelectedMaterial(PORA::Material & material, QString & path) {
	const QModelIndexList rows = m_ui->tableViewMaterialDB->selectionModel()->selectedRows(0);
	if (rows.isEmpty())
		return;
	const int sourceRow = m_proxy->mapToSource(rows.first()).row();
	path = m_model->index(sourceRow, KorMaterialDBTableModel::Col_FilePath).data().toString();
	const KorSettings & settings = *KorSettings::instance();
	// The path text tells which database the row comes from, and only that list is searched.
	// Entries are matched by absolute file name, and the first match is copied.
	const bool builtIn = path.contains(MATERIAL_DB_PLACEHOLDER);
	const QString absolute = resolvedPath(path);
	const std::vector<KorMaterialDBEntry> & list = builtIn ? settings.m_dbMaterials : settings.m_userDbMaterials;
	for (const KorMaterialDBEntry & e : list) {
		if (absolutePath(e.material().m_filename) == absolute) {
			material = e.material();
			return;
		}
	}
}


// Lets the user edit a copy and then brings file, user list and table in line, in that order. A
// cancelled edit or a failed write returns before the list is touched.
void KorMaterialDBWidget::editAndSaveMaterial(const QString & path, const PORA::Material & original, SaveTarget target) {
	const QString absolute = resolvedPath(path);
	PORA::Material material = original;
	const unsigned int id = idFromFileName(QFileInfo(path).fileName());
	// a file name without ID keeps the material's own ID
	if (id != 0)
		material.m_ID = static_cast<int>(id);
	// The editor works on the resolved file, so the placeholder form of the path must not end up
	// in the material.
	material.m_filename = KorGuiUtils::toPath(absolute);
	KorMaterialEditDialog * editor = editDialog();
	if (!editor->edit(absolute, material))
		return;
	material = editor->material();
	// Set once more because the whole material has just been replaced by the editor's version; the
	// list is searched by this name later.
	material.m_filename = KorGuiUtils::toPath(absolute);
	// the editor has saved the file it edits (and left it alone when nothing changed); a new file
	// (or one the user chose to replace) is written here
	if (target == NewFile) {
		try {
			material.write(KorGuiUtils::toPath(absolute));
		}
		catch (ZEK::Exception & ex) {
			ex.writeMessageStack();
			Panelo::Dialogs::critical(this, tr("Error saving file"), KorMaterialSaveFailure::text(absolute, ex));
			// The list keeps its old state, so it shows no material whose file could not be
			// written.
			return;
		}
	}
	KorMaterialDBEntry entry(material);
	// prepared like the entries that the database thread reads, so that its parametrization shows
	if (entry.m_thermalValid) {
		try {
			entry.material().prepareCalculation(entry.m_hygrothermalValid);
		}
		catch (ZEK::Exception &) {
			// the entry is listed all the same; the checks tell what is missing
		}
	}
	std::vector<KorMaterialDBEntry> & list = KorSettings::instance()->m_userDbMaterials;
	auto it = std::find_if(list.begin(), list.end(), [&](const KorMaterialDBEntry & e) {
		return absolutePath(e.material().m_filename) == absolute; });
	// Replaces the entry of the same file, so overwriting a material does not list it twice.
	// Appending may move the entries in memory, which ends all references and pointers taken from
	// the list before.
	if (it != list.end())
		*it = entry;
	else
		list.push_back(entry);
	// The reset makes the table read the changed list. It drops the selection, so the row is
	// looked up afterwards.
	m_model->update(ICON_WIDTH, rowHeight());
	for (int row = 0; row < m_model->rowCount(); ++row) {
		const QModelIndex source = m_model->index(row, KorMaterialDBTableModel::Col_FilePath);
		// Compares the unresolved texts, so the path passed in must be written exactly as the
		// model shows it, with the placeholder in front.
		if (source.data().toString() != path)
			continue;
		const QModelIndex mapped = m_proxy->mapFromSource(source);
		// The index is invalid when a filter hides the material; it is then in the list but not
		// selected.
		if (mapped.isValid())
			selectProxyRow(mapped.row());
	}
}


void KorMaterialDBWidget::on_toolButtonAdd_clicked() {
	const QString name = selectNewMaterialFileName();
	if (name.isEmpty())
		return;
	PORA::Material material;
	// The start name is set in the language of the program, which may differ from the one chosen
	// for the table.
	material.m_identification.m_name.setString(tr("New material").toStdString(),
											   Panelo::LanguageHandler::langId().toStdString());
	editAndSaveMaterial(USER_MATERIAL_DB_PLACEHOLDER + "/" + name, material, NewFile);
}


void KorMaterialDBWidget::on_toolButtonRemove_clicked() {
	const QModelIndexList rows = m_ui->tableViewMaterialDB->selectionModel()->selectedRows(0);
	if (rows.isEmpty())
		return;
	// Remembered before the removal, because the reset clears the selection and the neighbouring
	// row is to be selected afterwards.
	const int proxyRow = rows.first().row();
	const int sourceRow = m_proxy->mapToSource(rows.first()).row();
	if (!KorMaterialDBTableModel::isUserRow(sourceRow))
		return;
	// File, name and ID are read while the row still exists. Resolving the user placeholder is
	// enough, as the check above lets only user rows pass.
	QString absolute = m_model->index(sourceRow, KorMaterialDBTableModel::Col_FilePath).data().toString();
	absolute.replace(USER_MATERIAL_DB_PLACEHOLDER, userDirectory());
	absolute = QFileInfo(absolute).absoluteFilePath();
	const QString name = m_model->index(sourceRow, KorMaterialDBTableModel::Col_Name).data().toString();
	const unsigned int id = m_model->index(sourceRow, KorMaterialDBTableModel::Col_ID).data().toUInt();
	if (!Panelo::Dialogs::question(this, tr("Remove material from user database"),
			tr("Are you sure you would like to remove the material '%1' [%2] from the user material database?")
				.arg(name).arg(id)))
		return;
	// The file goes first: if it cannot be deleted, the entry stays in the list and the table goes
	// on showing what is on disk.
	if (!QFile::remove(absolute)) {
		Panelo::Dialogs::critical(this, tr("Read/write error"),
			tr("Cannot delete file '%1'. Maybe permissions are missing or file is still opened somewhere?").arg(absolute));
		return;
	}
	std::vector<KorMaterialDBEntry> & list = KorSettings::instance()->m_userDbMaterials;
	auto it = std::find_if(list.begin(), list.end(), [&](const KorMaterialDBEntry & e) {
		return absolutePath(e.material().m_filename) == absolute; });
	if (it != list.end())
		list.erase(it);
	m_model->update(ICON_WIDTH, rowHeight());
	// Selects the row that moved up into the gap or, after removing the last one, the new last
	// row: with five rows, removing row 4 leaves a count of 4 and selects row 3. An emptied table
	// gets no selection.
	const int count = m_proxy->rowCount();
	if (count > 0)
		selectProxyRow(proxyRow < count ? proxyRow : count - 1);
}


void KorMaterialDBWidget::on_toolButtonDuplicate_clicked() {
	KorSettings::instance()->showDoNotShowAgainMessage(this, "duplicate_material_file", tr("Duplicating material file"),
		tr("The selected material file is now copied into the user material database. You may now select a new "
		   "filename for the copied material."));
	PORA::Material listed;
	QString path;
	loadSelectedMaterial(listed, path);
	if (path.isEmpty())
		return;
	// The copy starts from the file and not from the list entry, since entries in the list may
	// have been prepared for calculation.
	PORA::Material material;
	if (!readStoredMaterial(path, material))
		return;
	material.m_ID = listed.m_ID;	// the ID is no part of the file
	// Asked only after the source file could be read. The returned name always ends in a number,
	// so editAndSaveMaterial gives the copy that ID in place of the old one.
	const QString name = selectNewMaterialFileName();
	if (name.isEmpty())
		return;
	editAndSaveMaterial(USER_MATERIAL_DB_PLACEHOLDER + "/" + name, material, NewFile);
}


void KorMaterialDBWidget::on_toolButtonModify_clicked() {
	PORA::Material listed;
	QString path;
	loadSelectedMaterial(listed, path);
	if (path.isEmpty())
		return;
	PORA::Material stored;
	if (!readStoredMaterial(path, stored))
		return;
	// Matters for a file whose name carries no number: editAndSaveMaterial then keeps the ID set
	// here.
	stored.m_ID = listed.m_ID;	// the ID is no part of the file
	// StoredFile leaves the saving to the editor, so no second write happens here for a file that
	// was not changed.
	editAndSaveMaterial(path, stored, StoredFile);
}


// Reports a failure itself, so callers only return on false and drop the material they passed in.
bool KorMaterialDBWidget::readStoredMaterial(const QString & path, PORA::Material & material) {
	const QString absolute = resolvedPath(path);
	try {
		material.read(KorGuiUtils::toPath(absolute));
		return true;
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		Panelo::Dialogs::critical(this, tr("Error reading file"), tr("Could not read material file '%1'.").arg(absolute));
		return false;
	}
}


void KorMaterialDBWidget::on_toolButtonViewMaterial_clicked() {
	PORA::Material material;
	QString path;
	// Shows the entry as it stands in the list, without reading the file again; viewing changes
	// neither the list nor the table.
	loadSelectedMaterial(material, path);
	if (path.isEmpty())
		return;
	editDialog()->view(material);
}
