/*
 * Lets the user choose climate data for a project, from a database tree (tab 0) or as a single
 * file (tab 1), and reports the choice as a reference text through climateDataPathChanged. A tree
 * selection arrives in onClimateSelected, a file in showChosenFile, which accepts it only if it
 * can be read. Both update the description, the preview and the location fields. m_station holds
 * the station of the file tab, m_referenceStation the one last accepted as reference.
 * setClimateFileReference works the other way round and sets the form from a project without
 * emitting signals of this widget.
 */
#include "WTXGUI/ClimateLocationWidget.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <Panelo/BrowseFilenameWidget.h>
#include <Panelo/NumberLocale.h>
#include <Panelo/ValidatingLineEdit.h>
#include <Panelo/ValueInputComboBox.h>
#include <ZEK/Exception.h>

#include <KORVINA/ParameterRules.h>

#include "WTXGUI/ClimateTreeSelector.h"
#include "WTXGUI/ClimateViewWidget.h"
#include "WTXGUI/WebPageOpener.h"

namespace WTXGUI {

namespace {

/*! The albedo as the field shows it: the shortest text that reads back as the same number, with
	the program's number convention, so that a field left as shown stores the value unchanged. */
QString albedoText(double albedo) {
	// The shortest form turns 0.2 into "0.2"; with 17 digits it would read 0.20000000000000001.
	return Panelo::numberLocale().toString(albedo, 'g', QLocale::FloatingPointShortest);
}

/*! The range of a location parameter as the form's captions show it ("-90..90"). */
QString rangeText(const KORVINA::ParameterRules::LocationRange & r) {
	return QString("%1..%2").arg(r.minimum).arg(r.maximum);
}

/*! The time zones the project reader takes, in hours. */
KORVINA::ParameterRules::IntegerRange timeZones() {
	return KORVINA::ParameterRules::integerRange("TimeZone");
}

} // namespace

// Looked up by name in the tree when the user turns climate data on.
const char * const ClimateLocationWidget::DEFAULT_STATION = "DE-04-TRY-2010__Potsdam__Jahr_00000K0_00081m";

// The form has to be built first, as all later steps use its widgets. Both stations start with
// "en" until setSettings passes on the chosen language.
ClimateLocationWidget::ClimateLocationWidget(QWidget * parent) :
	QWidget(parent),
	m_station("en"),
	m_referenceStation("en")
{
	buildForm();

	{
		// The first item added to an empty box becomes current and would be signalled as a change.
		const QSignalBlocker block(m_ui.comboBoxTimeZone);
		// The label is for the user, the offset itself is kept as item data: "UTC +1" carries 1.
		// updateLocationFields finds the entry through this data, not through the text.
		for (int o = timeZones().minimum; o <= timeZones().maximum; ++o)
			m_ui.comboBoxTimeZone->addItem(QString("UTC %1%2").arg(o >= 0 ? "+" : "").arg(o), o);
	}
	// the ranges of the project reader, both ends included
	const KORVINA::ParameterRules::LocationRange latitude = KORVINA::ParameterRules::locationRange("Latitude");
	// Captions and input checks draw on the same rules, so the range shown next to a field is the
	// one it is checked against.
	const KORVINA::ParameterRules::LocationRange longitude = KORVINA::ParameterRules::locationRange("Longitude");
	const KORVINA::ParameterRules::LocationRange albedo = KORVINA::ParameterRules::locationRange("Albedo");
	m_ui.lineEditLatitude->setup(latitude.minimum, latitude.maximum,
		tr("Latitude in degrees, %1 (south pole) to %2 (north pole).").arg(latitude.minimum).arg(latitude.maximum),
		true, true);
	m_ui.lineEditLongitude->setup(longitude.minimum, longitude.maximum,
		tr("Longitude in degrees, %1 (west) to %2 (east).").arg(longitude.minimum).arg(longitude.maximum), true, true);
	m_ui.comboBoxAlbedo->setup(albedo.minimum, albedo.maximum,
		tr("Albedo of the ground, a number from %1 to %2.").arg(albedo.minimum).arg(albedo.maximum), true, true);
	{
		const QSignalBlocker block(m_ui.comboBoxAlbedo);
		// An editable box comes with a completer that extends typed text to a matching entry; here
		// the text is to stay as typed. This has to follow setEditable, which creates the
		// completer.
		m_ui.comboBoxAlbedo->setCompleter(nullptr);
		// QT_TR_NOOP only marks the texts for translation; tr translates them when the entry is
		// added. The number is stored beside the text as item data, so two entries may share a
		// value, as dry soil and deciduous forest do with 0.2.
		const struct { const char * text; double value; } albedos[] = {
			{ QT_TR_NOOP("Dry leveled soil - 0.2"), 0.2 }, { QT_TR_NOOP("Clay soil - 0.23"), 0.23 },
			{ QT_TR_NOOP("Light sand - 0.37"), 0.37 }, { QT_TR_NOOP("Coniferous forest - 0.12"), 0.12 },
			{ QT_TR_NOOP("Deciduous forest - 0.2"), 0.2 }, { QT_TR_NOOP("Pavement - 0.15"), 0.15 },
			{ QT_TR_NOOP("Red tiles - 0.33"), 0.33 }, { QT_TR_NOOP("Wet medium grained snow - 0.64"), 0.64 },
			{ QT_TR_NOOP("Dry new fallen snow - 0.82"), 0.82 } };
		for (const auto & a : albedos)
			m_ui.comboBoxAlbedo->addItem(tr(a.text), a.value);
	}
	connect(m_ui.widgetTreeSelector, &ClimateTreeSelector::climateSelected, this, &ClimateLocationWidget::onClimateSelected);
	// Connects the slots named on_<object name>_<signal>. It needs the finished form, and renaming
	// an object there silently cuts off its slot. The tree's signal is connected by hand above
	// because its slot does not follow the pattern.
	QMetaObject::connectSlotsByName(this);
	// The file tab was made current before the slots were connected, so its contents are filled in
	// here.
	refreshForTab(1);
}

ClimateLocationWidget::~ClimateLocationWidget() = default;

// Creates the widgets and their layout but makes no connections. The object names are part of the
// function, since the constructor connects slots by them.
void ClimateLocationWidget::buildForm() {
	setObjectName("ClimateLocationWidget");
	QGridLayout * grid = new QGridLayout(this);
	grid->setObjectName("gridLayout_3");

	QWidget * radioGroup = new QWidget(this);
	radioGroup->setObjectName("widgetRadioGroup");
	QHBoxLayout * radios = new QHBoxLayout(radioGroup);
	radios->setContentsMargins(0, 0, 0, 0);
	m_ui.radioButtonSelectClimate = new QRadioButton(tr("Select climate data and location"), radioGroup);
	m_ui.radioButtonSelectClimate->setObjectName("radioButtonSelectClimate");
	m_ui.radioButtonSelectClimate->setToolTip(tr("Select location from standard or from user climate database."));
	// Checked while nothing is connected yet, so the toggled slot does not run and no reference is
	// sent during construction.
	m_ui.radioButtonSelectClimate->setChecked(true);
	m_ui.radioButtonNoClimateData = new QRadioButton(tr("No climate data"), radioGroup);
	m_ui.radioButtonNoClimateData->setObjectName("radioButtonNoClimateData");
	radios->addWidget(m_ui.radioButtonSelectClimate);
	radios->addWidget(m_ui.radioButtonNoClimateData);
	radios->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
	m_ui.pushButtonCopyToLocation = new QPushButton(QIcon(":/gfx/master/editcopy.png"), tr("Copy to..."), radioGroup);
	m_ui.pushButtonCopyToLocation->setObjectName("pushButtonCopyToLocation");
	m_ui.pushButtonReport = new QPushButton(tr("Report"), radioGroup);
	m_ui.pushButtonReport->setObjectName("pushButtonReport");
	m_ui.pushButtonReport->setToolTip(tr("Climate data report"));
	m_ui.pushButtonHelp = new QPushButton(tr("Help"), radioGroup);
	m_ui.pushButtonHelp->setObjectName("pushButtonHelp");
	m_ui.pushButtonClimateInformation = new QPushButton(QIcon(":/gfx/actions/24x24/info.png"), tr("Climate Information Website"), radioGroup);
	m_ui.pushButtonClimateInformation->setObjectName("pushButtonClimateInformation");
	radios->addWidget(m_ui.pushButtonCopyToLocation);
	radios->addWidget(m_ui.pushButtonReport);
	radios->addWidget(m_ui.pushButtonHelp);
	radios->addWidget(m_ui.pushButtonClimateInformation);
	grid->addWidget(radioGroup, 0, 0, 1, 3);

	m_ui.tabWidget = new QTabWidget(this);
	m_ui.tabWidget->setObjectName("tabWidget");
	m_ui.tabWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
	QWidget * tabDb = new QWidget;
	tabDb->setObjectName("tabClimateDatabase");
	QVBoxLayout * dbLayout = new QVBoxLayout(tabDb);
	m_ui.widgetTreeSelector = new ClimateTreeSelector(tabDb);
	m_ui.widgetTreeSelector->setObjectName("widgetTreeSelector");
	m_ui.widgetTreeSelector->setMinimumHeight(100);
	dbLayout->addWidget(m_ui.widgetTreeSelector);
	QWidget * tabFile = new QWidget;
	tabFile->setObjectName("tabUserClimate");
	QGridLayout * fileLayout = new QGridLayout(tabFile);
	QLabel * pathCaption = new QLabel(tr("Data file path:"), tabFile);
	pathCaption->setObjectName("labelDataFilePathCaption");
	fileLayout->addWidget(pathCaption, 0, 0);
	m_ui.lineEditClimateDataFilePath = new Panelo::BrowseFilenameWidget(tabFile);
	m_ui.lineEditClimateDataFilePath->setObjectName("lineEditClimateDataFilePath");
	fileLayout->addWidget(m_ui.lineEditClimateDataFilePath, 0, 1);
	QLabel * refCaption = new QLabel(tr("Reference:"), tabFile);
	refCaption->setObjectName("labelFileNameReferenceCaption");
	fileLayout->addWidget(refCaption, 1, 0);
	m_ui.labelFileNameReference = new QLabel(tabFile);
	m_ui.labelFileNameReference->setObjectName("labelFileNameReference");
	fileLayout->addWidget(m_ui.labelFileNameReference, 1, 1);
	m_ui.radioButtonRelativeFilePathProjectDir = new QRadioButton(tr("Reference with file path relative to project file"), tabFile);
	m_ui.radioButtonRelativeFilePathProjectDir->setObjectName("radioButtonRelativeFilePathProjectDir");
	m_ui.radioButtonRelativeFilePathProjectDir->setChecked(true);
	fileLayout->addWidget(m_ui.radioButtonRelativeFilePathProjectDir, 2, 0, 1, 2);
	m_ui.radioButtonAbsoluteFilePath = new QRadioButton(tr("Reference with absolute file path"), tabFile);
	m_ui.radioButtonAbsoluteFilePath->setObjectName("radioButtonAbsoluteFilePath");
	fileLayout->addWidget(m_ui.radioButtonAbsoluteFilePath, 3, 0, 1, 2);
	fileLayout->setColumnStretch(1, 1);
	fileLayout->setRowStretch(4, 1);
	// The order of the tabs is fixed: the other methods compare the index with 0 for the database
	// and 1 for the file.
	m_ui.tabWidget->addTab(tabDb, tr("Climate database"));
	m_ui.tabWidget->addTab(tabFile, tr("Climate data file"));
	grid->addWidget(m_ui.tabWidget, 1, 0, 1, 2);

	m_ui.groupBoxDescription = new QGroupBox(tr("Climate data description"), this);
	m_ui.groupBoxDescription->setObjectName("groupBoxDescription");
	QVBoxLayout * descLayout = new QVBoxLayout(m_ui.groupBoxDescription);
	descLayout->setContentsMargins(0, 0, 0, 0);
	m_ui.textBrowserDescription = new QTextBrowser(m_ui.groupBoxDescription);
	m_ui.textBrowserDescription->setObjectName("textBrowserDescription");
	m_ui.textBrowserDescription->setMinimumHeight(50);
	m_ui.textBrowserDescription->setReadOnly(true);
	descLayout->addWidget(m_ui.textBrowserDescription);
	grid->addWidget(m_ui.groupBoxDescription, 2, 0);

	m_ui.groupBoxLocation = new QGroupBox(tr("Location"), this);
	m_ui.groupBoxLocation->setObjectName("groupBoxLocation");
	QGridLayout * loc = new QGridLayout(m_ui.groupBoxLocation);
	loc->setVerticalSpacing(6);
	// The minimum and maximum are put into the caption by rangeText, for instance "-90..90" for
	// limits of -90 and 90.
	loc->addWidget(new QLabel(tr("Latitude [%1 Deg]:").arg(rangeText(KORVINA::ParameterRules::locationRange("Latitude"))),
		m_ui.groupBoxLocation), 0, 0);
	m_ui.lineEditLatitude = new Panelo::ValidatingLineEdit(m_ui.groupBoxLocation);
	m_ui.lineEditLatitude->setObjectName("lineEditLatitude");
	m_ui.lineEditLatitude->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
	loc->addWidget(m_ui.lineEditLatitude, 0, 1);
	loc->addWidget(new QLabel(tr("Longitude [%1 Deg]:").arg(rangeText(KORVINA::ParameterRules::locationRange("Longitude"))),
		m_ui.groupBoxLocation), 1, 0);
	m_ui.lineEditLongitude = new Panelo::ValidatingLineEdit(m_ui.groupBoxLocation);
	m_ui.lineEditLongitude->setObjectName("lineEditLongitude");
	m_ui.lineEditLongitude->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
	loc->addWidget(m_ui.lineEditLongitude, 1, 1);
	loc->addWidget(new QLabel(tr("Time zone:"), m_ui.groupBoxLocation), 2, 0);
	m_ui.comboBoxTimeZone = new QComboBox(m_ui.groupBoxLocation);
	m_ui.comboBoxTimeZone->setObjectName("comboBoxTimeZone");
	m_ui.comboBoxTimeZone->setMinimumWidth(130);
	loc->addWidget(m_ui.comboBoxTimeZone, 2, 1);
	QFrame * line = new QFrame(m_ui.groupBoxLocation);
	line->setFrameShape(QFrame::HLine);
	line->setFrameShadow(QFrame::Sunken);
	loc->addWidget(line, 3, 0, 1, 2);
	loc->addWidget(new QLabel(tr("Albedo [%1]:").arg(rangeText(KORVINA::ParameterRules::locationRange("Albedo"))),
		m_ui.groupBoxLocation), 4, 0);
	m_ui.comboBoxAlbedo = new Panelo::ValueInputComboBox(m_ui.groupBoxLocation);
	m_ui.comboBoxAlbedo->setObjectName("comboBoxAlbedo");
	m_ui.comboBoxAlbedo->setEditable(true);
	m_ui.comboBoxAlbedo->setMinimumWidth(65);
	loc->addWidget(m_ui.comboBoxAlbedo, 4, 1);
	grid->addWidget(m_ui.groupBoxLocation, 2, 1);

	m_ui.groupBoxPreview = new QGroupBox(tr("Preview climate data"), this);
	m_ui.groupBoxPreview->setObjectName("groupBoxPreview");
	m_ui.groupBoxPreview->setMinimumWidth(420);
	QVBoxLayout * prev = new QVBoxLayout(m_ui.groupBoxPreview);
	prev->setContentsMargins(0, 0, 0, 0);
	m_ui.widgetClimateView = new ClimateViewWidget(m_ui.groupBoxPreview);
	m_ui.widgetClimateView->setObjectName("widgetClimateView");
	prev->addWidget(m_ui.widgetClimateView);
	grid->addWidget(m_ui.groupBoxPreview, 1, 2, 2, 1);

	grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 1);
	grid->setRowStretch(1, 1);
	grid->setColumnStretch(2, 1);
	const QSignalBlocker block(m_ui.tabWidget);
	m_ui.tabWidget->setCurrentIndex(1);
}

// Passes language, database directories and dialog choice on to the parts that need them. The
// stations keep their contents and just change the language.
void ClimateLocationWidget::setSettings(ClimateGuiSettings settings) {
	m_settings = settings;
	m_station.setLangId(m_settings.m_langId);
	m_referenceStation.setLangId(m_settings.m_langId);
	m_ui.widgetTreeSelector->setSettings(m_settings);
	m_ui.lineEditClimateDataFilePath->setup(QString(), true, true,
		tr("Climate data container files (*.c6b *.epw *.wac);;All files (*.*)"), m_settings.m_dontUseNativeDialogs);
}

// Stores the path without touching the reference shown; it takes effect the next time
// updateClimateReference runs.
void ClimateLocationWidget::setProjectPath(ZEK::Path newProjectPath) {
	m_projectPath = newProjectPath;
}

// Takes over the value of the project. The box is kept silent, so that setting it from the program
// does not come back as an edit of the user.
void ClimateLocationWidget::setAlbedo(double albedo) {
	m_albedo = albedo;
	const QSignalBlocker block(m_ui.comboBoxAlbedo);
	m_ui.comboBoxAlbedo->setEditText(albedoText(m_albedo));
}

// Handles a selection in the tree. An entry without a file name updates the display but leaves the
// reference of the project as it is.
void ClimateLocationWidget::onClimateSelected(WTXGUI::StationInformation climate) {
	updateDescription(climate);
	updateLocationFields(climate, m_albedo);
	if (climate.m_filename.isEmpty())
		return;
	m_referenceStation = climate;
	// The description above was still written for the old tab, and its first line depends on the
	// tab. Switching runs on_tabWidget_currentChanged, which writes it again for the database.
	if (m_ui.tabWidget->currentIndex() != 0)
		m_ui.tabWidget->setCurrentIndex(0);
	// The type of the station decides which database directory the path is made relative to, and
	// so which placeholder it gets.
	emit climateDataPathChanged(databaseReference(climate.m_fileInfo.absoluteFilePath(),
		climate.m_type == StationInformation::T_UserClimateDatabase));
}

// Reads the file named in the field into m_station. The result is empty on success; otherwise it
// is the reason for the user, and m_station is blank.
QString ClimateLocationWidget::readChosenFile() {
	const QString file = m_ui.lineEditClimateDataFilePath->filename();
	try {
		// An empty field is thrown as an error too, so that it takes the same way through the
		// handler as an unreadable file.
		if (file.isEmpty())
			throw ZEK::Exception("No climate data file.", "[ClimateLocationWidget::readChosenFile]");
		m_station.readInfo(QFileInfo(file), StationInformation::T_ClimateFile, true, true);
		// baseName ends at the first dot: "Potsdam.2010.c6b" gives the name "Potsdam".
		m_station.m_name = QFileInfo(file).baseName();
	}
	catch (const ZEK::Exception & ex) {
		// The failed read may have filled part of the station, so it is replaced as a whole.
		m_station = StationInformation(m_settings.m_langId);
		// the reader's own reason is the first message of the stack, the rest only say where it came from
		const std::string reason = ex.messageStack().empty() ? std::string(ex.what())
															 : ex.messageStack().front().m_message;
		return QString::fromStdString(reason);
	}
	return QString();
}

// An emptied field gets back the path that setClimateFileReference received. The blocker keeps
// this repair from being taken as a new edit.
void ClimateLocationWidget::on_lineEditClimateDataFilePath_editingFinished() {
	if (m_ui.lineEditClimateDataFilePath->filename().isEmpty()) {
		const QSignalBlocker block(m_ui.lineEditClimateDataFilePath);
		m_ui.lineEditClimateDataFilePath->setFilename(QString::fromStdString(m_climateDataFilePath.str()));
	}
	// the project's file as shown, left without a change: its stored reference (which may use a
	// placeholder the form does not build) stays as it is
	if (m_ui.lineEditClimateDataFilePath->filename() == m_shownFile)
		return;
	showChosenFile();
}

// Reads the file and brings reference, description and location fields into line with the outcome.
void ClimateLocationWidget::showChosenFile() {
	const QString problem = readChosenFile();
	// a file the solver would refuse never becomes the project's reference: the old one stays, and
	// so do the location values shown for it
	if (problem.isEmpty()) {
		// Comes before updateDescription, which quotes the reference label if the file was
		// refused; after a refusal the label therefore still holds the old text.
		updateClimateReference();
		m_referenceStation = m_station;
	}
	updateDescription(m_station, problem);
	updateLocationFields(problem.isEmpty() ? m_station : m_referenceStation, m_albedo);
}

// Shows or hides everything that makes sense only with climate data. It is separate from the
// toggled slot because setClimateFileReference blocks the signals of the radio buttons and has to
// call it directly.
void ClimateLocationWidget::showSelection(bool checked) {
	m_ui.tabWidget->setVisible(checked);
	m_ui.groupBoxDescription->setVisible(checked);
	m_ui.groupBoxLocation->setVisible(checked);
	m_ui.groupBoxPreview->setVisible(checked);
	m_ui.pushButtonCopyToLocation->setEnabled(checked);
	m_ui.pushButtonReport->setEnabled(checked);
}

// The two radio buttons exclude each other, so this one signal covers both directions. Turning
// climate data off sends an empty reference; turning it on starts with the default station on the
// database tab.
void ClimateLocationWidget::on_radioButtonSelectClimate_toggled(bool checked) {
	showSelection(checked);
	if (!checked) {
		m_referenceStation = StationInformation(m_settings.m_langId);
		emit climateDataPathChanged(QString());
		return;
	}
	m_ui.widgetTreeSelector->selectClimateByName(DEFAULT_STATION);
	{
		// With the signal blocked, the refresh below is the only one, whether or not the tab
		// changes.
		const QSignalBlocker block(m_ui.tabWidget);
		m_ui.tabWidget->setCurrentIndex(0);
	}
	refreshForTab(0);
}

// Shows the station that belongs to the given tab. It changes the display alone and emits nothing,
// so looking at the other tab does not alter the reference of the project.
void ClimateLocationWidget::refreshForTab(int index) {
	const StationInformation s = (index == 1) ? m_station : m_ui.widgetTreeSelector->selectedClimate();
	updateDescription(s);
	updateLocationFields(s, m_albedo);
}

void ClimateLocationWidget::on_tabWidget_currentChanged(int index) {
	refreshForTab(index);
}

// The relative and the absolute button exclude each other, so this signal also reports a change to
// the absolute path. The reference is rebuilt from the same file in either case.
void ClimateLocationWidget::on_radioButtonRelativeFilePathProjectDir_toggled(bool) {
	updateClimateReference();
}

// Runs after input that the box accepted. Tree selections and tab changes write m_albedo back into
// the box, so without this step they would undo the edit.
void ClimateLocationWidget::on_comboBoxAlbedo_editingFinishedSuccessfully() {
	// the held albedo follows the user's valid edits, so later refreshes keep them
	m_albedo = m_ui.comboBoxAlbedo->value();
	emit albedoChanged(m_albedo);
}

void ClimateLocationWidget::on_pushButtonClimateInformation_clicked() {
	WebPageOpener::openPage(this, m_settings.informationPageUrl());
}

void ClimateLocationWidget::on_pushButtonHelp_clicked() {
	WebPageOpener::openPage(this, m_settings.helpPageUrl());
}

void ClimateLocationWidget::on_pushButtonReport_clicked() {
	emit showClimateReport();
}

// Hands over the station of the current tab; with no climate data there is nothing to copy.
void ClimateLocationWidget::on_pushButtonCopyToLocation_clicked() {
	if (m_ui.radioButtonNoClimateData->isChecked())
		return;
	if (m_ui.tabWidget->currentIndex() == 1)
		emit copyClimateToLocation(m_station);
	else
		emit copyClimateToLocation(m_ui.widgetTreeSelector->selectedClimate());
}

// Builds the reference text from the file in the field, shows it in the label and emits it.
// Callers check the file first where that matters, as the content is not examined here.
void ClimateLocationWidget::updateClimateReference() {
	const QString file = m_ui.lineEditClimateDataFilePath->filename();
	// without a file name there is nothing to refer to: reference and label stay as they are
	if (file.isEmpty())
		return;
	QString reference = file;
	// A project in /work/house and the file /work/house/climate/a.c6b give "${Project
	// Directory}/climate/a.c6b". Without a project path, or if no relative path can be formed, the
	// path from the field is used unchanged.
	if (m_ui.radioButtonRelativeFilePathProjectDir->isChecked() && m_projectPath.isValid()) {
		const ZEK::Path filePath(file.toStdString());
		const ZEK::Path projectDir = m_projectPath.parentPath();
		std::string err;
		if (filePath.canCreateRelativePath(projectDir, err))
			reference = "${Project Directory}/" + QString::fromStdString(filePath.relativePath(projectDir).str());
	}
	m_ui.labelFileNameReference->setText(reference);
	emit climateDataPathChanged(reference);
}

// Replaces the database directory by its placeholder, so that the reference does not depend on
// where the database is installed: /db/DE/a.c6b with the directory /db becomes "${Climate
// Database}/DE/a.c6b".
QString ClimateLocationWidget::databaseReference(const QString & absoluteFilePath, bool userDatabase) const {
	const QString dir = userDatabase ? m_settings.m_userClimateDatabaseDir : m_settings.m_climateDatabaseDir;
	const ZEK::Path rel = ZEK::Path(absoluteFilePath.toStdString()).relativePath(ZEK::Path(dir.toStdString()));
	return (userDatabase ? USER_CLIMATE_DATABASE_PLACEHOLDER : CLIMATE_DATABASE_PLACEHOLDER) + "/"
		+ QString::fromStdString(rel.str());
}

// Writes the station as HTML and hands it to the preview. There are three outcomes: the data of an
// existing file, the reason for a refusal, or the note that nothing valid is selected. The refusal
// is considered only if the station has no existing file.
void ClimateLocationWidget::updateDescription(const StationInformation & station, const QString & refusal) {
	m_ui.textBrowserDescription->clear();
	QString html = "<html><body>";
	const QString file = station.m_fileInfo.filePath();
	if (!file.isEmpty() && QFileInfo::exists(file)) {
		html += "<p>";
		// The tab is asked first, so a file opened in the file tab is described as such whatever
		// its station type is.
		if (m_ui.tabWidget->currentIndex() == 1)
			html += tr("User climate data file.");
		else if (station.m_type == StationInformation::T_UserClimateDatabase)
			html += tr("Climate data from user database.");
		else
			html += tr("Climate data from standard database.");
		html += "<br>" + (station.m_notCyclic ? tr("Non-cyclic data") : tr("Cyclic annual")) + "</p>";
		// texts of climate files are shown as text, never interpreted as markup
		html += "<p>" + tr("City/Country") + ": <b>" + station.m_city.toHtmlEscaped() + "</b>/<b>"
			+ station.m_country.toHtmlEscaped() + "</b>, ";
		html += tr("Source") + ": <b>" + station.m_source.toHtmlEscaped() + "</b><br>";
		// %L1 formats the number in the default locale, here with two decimals: 13.0667 becomes
		// 13.07 with a decimal point.
		html += tr("Longitude") + ": <b>" + tr("%L1 Deg").arg(station.m_longitude, 0, 'f', 2) + " </b>, ";
		html += tr("Latitude") + ": <b>" + tr("%L1 Deg").arg(station.m_latitude, 0, 'f', 2) + " </b>, ";
		html += tr("Elevation") + ": <b>" + tr("%L1 m").arg(station.m_elevation, 0, 'f', 0) + " </b></p>";
		html += "<p>" + station.m_comments.toHtmlEscaped() + "</p>";
	}
	else if (!refusal.isEmpty()) {
		html += "<p><b>" + tr("This climate data file cannot be used:") + "</b></p><p>" + refusal.toHtmlEscaped() + "</p>";
		const QString reference = m_ui.labelFileNameReference->text();
		if (!reference.isEmpty())
			html += "<p>" + tr("The climate data reference stays '%1'.").arg(reference.toHtmlEscaped()) + "</p>";
	}
	else
		html += "<p>" + tr("No valid climate selected.") + "</p>";
	html += "</body></html>";
	m_ui.textBrowserDescription->setHtml(html);
	// Reached in all three cases, so the preview does not keep showing an earlier station after a
	// failure.
	m_ui.widgetClimateView->setStation(station);
}

// Latitude, longitude and time zone belong to the climate data and are locked for the user on each
// call. The albedo is not taken from the station; the caller passes it in.
void ClimateLocationWidget::updateLocationFields(const StationInformation & station, double albedo) {
	m_ui.lineEditLatitude->setReadOnly(true);
	m_ui.lineEditLongitude->setReadOnly(true);
	m_ui.comboBoxTimeZone->setEnabled(false);
	const QSignalBlocker block(m_ui.comboBoxTimeZone);
	// A station without a type has no location: dashes replace the coordinates, and the time zone
	// falls back to the entry whose data is 0.
	if (station.m_type == StationInformation::T_None) {
		m_ui.lineEditLatitude->setText("---");
		m_ui.lineEditLongitude->setText("---");
		m_ui.comboBoxTimeZone->setCurrentIndex(m_ui.comboBoxTimeZone->findData(0));
	}
	else {
		m_ui.lineEditLatitude->setText(QString("%L1").arg(station.m_latitude, 0, 'g', 6));
		m_ui.lineEditLongitude->setText(QString("%L1").arg(station.m_longitude, 0, 'g', 6));
		// a zone the project cannot hold is shown as UTC
		const int index = m_ui.comboBoxTimeZone->findData(station.m_timeZone);
		m_ui.comboBoxTimeZone->setCurrentIndex(index >= 0 ? index : m_ui.comboBoxTimeZone->findData(0));
	}
	// The text is set by the program, so the box must not report it as a change.
	const QSignalBlocker blockAlbedo(m_ui.comboBoxAlbedo);
	m_ui.comboBoxAlbedo->setEditText(albedoText(albedo));
}

// Sets the form to the climate reference of a project. An invalid path means no climate data.
// Otherwise kinds 0 and 1 look for the file in the database tree, and other kinds, or a file not
// found there, lead to the file tab.
void ClimateLocationWidget::setClimateFileReference(const ZEK::Path & projectPath, const ZEK::Path & climateDataPath,
	int referenceKind)
{
	// Silences the signals of this widget, not its slots: onClimateSelected and the tab slot still
	// run for the children, but their climateDataPathChanged does not reach the project being
	// loaded.
	const QSignalBlocker blockSelf(this);
	m_projectPath = projectPath;
	m_climateDataFilePath = climateDataPath;
	// the project's reference is read anew below: nothing of an earlier project is shown for it
	m_referenceStation = StationInformation(m_settings.m_langId);
	// Reduces the kinds to two: 0 and 1 become 0, the database; anything else becomes 1, a file.
	// The full value is still needed below to choose between the radio buttons.
	m_referenceKind = (referenceKind == 0 || referenceKind == 1) ? 0 : 1;
	int aim = 1;
	if (!climateDataPath.isValid()) {
		m_referenceKind = 2;
		{
			// Both buttons are blocked, because the toggled slot would select the default station
			// or send an empty reference. showSelection is therefore called by hand in both
			// branches.
			const QSignalBlocker b1(m_ui.radioButtonNoClimateData);
			const QSignalBlocker b2(m_ui.radioButtonSelectClimate);
			m_ui.radioButtonNoClimateData->setChecked(true);
			m_ui.radioButtonSelectClimate->setChecked(false);
		}
		{
			const QSignalBlocker b(m_ui.lineEditClimateDataFilePath);
			m_ui.lineEditClimateDataFilePath->setFilename(QString());
		}
		m_ui.labelFileNameReference->clear();
		showSelection(false);
		m_shownFile.clear();
		return;
	}
	{
		const QSignalBlocker b1(m_ui.radioButtonNoClimateData);
		const QSignalBlocker b2(m_ui.radioButtonSelectClimate);
		m_ui.radioButtonSelectClimate->setChecked(true);
		m_ui.radioButtonNoClimateData->setChecked(false);
	}
	// a project with climate data after one without: the choice and its buttons are usable again
	showSelection(true);
	if (m_referenceKind == 0 && m_ui.widgetTreeSelector->containsClimateFile(climateDataPath)) {
		m_ui.widgetTreeSelector->selectClimateFile(climateDataPath);
		aim = 0;
	}
	else {
		{
			const QSignalBlocker b(m_ui.lineEditClimateDataFilePath);
			m_ui.lineEditClimateDataFilePath->setFilename(QString::fromStdString(climateDataPath.str()));
		}
		showChosenFile();
		// The radio buttons are set silently and the reference is rebuilt once afterwards, when
		// they have their final state.
		const QSignalBlocker b1(m_ui.radioButtonRelativeFilePathProjectDir);
		const QSignalBlocker b2(m_ui.radioButtonAbsoluteFilePath);
		// Kind 3 selects the relative and kind 2 the absolute reference. Any other kind that ends
		// up here leaves the last choice of the user in place.
		if (referenceKind == 3)
			m_ui.radioButtonRelativeFilePathProjectDir->setChecked(true);
		else if (referenceKind == 2)
			m_ui.radioButtonAbsoluteFilePath->setChecked(true);
		updateClimateReference();
		aim = 1;
	}
	// Setting the index the tab widget already has emits nothing, so the display is then refreshed
	// directly. Otherwise the slot for the tab change does it.
	if (m_ui.tabWidget->currentIndex() != aim)
		m_ui.tabWidget->setCurrentIndex(aim);
	else
		refreshForTab(aim);
	// Kept as the text for the comparison in on_lineEditClimateDataFilePath_editingFinished, so it
	// has to be taken after the field was filled.
	m_shownFile = m_ui.lineEditClimateDataFilePath->filename();
}

} // namespace WTXGUI
