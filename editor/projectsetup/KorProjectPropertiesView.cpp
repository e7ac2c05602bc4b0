/*
 * Connects the climate location form and the description editor with the open project. Path and
 * albedo choices in the form become undo commands, and the project handler's modified signal
 * brings the resulting state back into the form, so the project stays the one source of what is
 * shown. Each location command carries the path, location, time zone and albedo together, which is
 * why a slot that changes one value reads the others from the project. The report and the file
 * copy push no command.
 */
#include "KorProjectPropertiesView.h"
#include "ui_KorProjectPropertiesView.h"

#include <exception>
#include <memory>

#include <QFileInfo>

#include <KORVINA/Init.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ReportData.h>
#include <Panelo/ReportPreview.h>
#include <Panelo/ScreenFit.h>
#include <ZEK/Exception.h>
#include <ZEK/Parameter.h>
#include <ZEK/Path.h>

#include "KorClimateCatalogueSettings.h"
#include "KorGuiUtils.h"
#include "KorProjectHandler.h"
#include "KorReportLocationClimate.h"
#include "KorReportLocationInputWidget.h"
#include "KorReportSettings.h"
#include "KorRunningSolverCheck.h"
#include "KorSettings.h"
#include "KorUndoLocationParameter.h"

namespace {

/*! Albedo shown for a project that has none. */
const double DEFAULT_ALBEDO = 0.2;

} // namespace


KorProjectPropertiesView::KorProjectPropertiesView(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorProjectPropertiesView)
{
	m_ui->setupUi(this);
	KorProjectHandler * handler = KorProjectHandler::instance();
	connect(handler, &KorProjectHandler::modified, this, &KorProjectPropertiesView::onProjectModified);
	connect(m_ui->widgetClimateLocation, &WTXGUI::ClimateLocationWidget::climateDataPathChanged,
		this, &KorProjectPropertiesView::onClimateDataPathChanged);
	connect(m_ui->widgetClimateLocation, &WTXGUI::ClimateLocationWidget::albedoChanged,
		this, &KorProjectPropertiesView::onAlbedoChanged);
	connect(m_ui->widgetClimateLocation, &WTXGUI::ClimateLocationWidget::copyClimateToLocation,
		this, &KorProjectPropertiesView::onCopyClimateToLocation);
	connect(m_ui->widgetClimateLocation, &WTXGUI::ClimateLocationWidget::showClimateReport,
		this, &KorProjectPropertiesView::onShowClimateReport);
	connect(handler, &KorProjectHandler::projectFileNameChanged, this, &KorProjectPropertiesView::onProjectPathChanged);
	// both sides scroll where the window is narrower or lower than they wish (small screens)
	m_ui->widgetProjectDescription->setMinimumSize(0, 0);
	Panelo::scrollAreaAround(m_ui->widgetClimateLocation);
	Panelo::scrollAreaAround(m_ui->widgetProjectDescription);
	m_ui->splitter->setStretchFactor(0, 1);

	const KorSettings * settings = KorSettings::instance();
	if (settings != nullptr) {
		m_climateGuiSettings.m_langId = settings->m_langId;
		m_climateGuiSettings.m_climateDatabaseDir = settings->directory(KorSettings::ClimateDatabase);
		m_climateGuiSettings.m_userClimateDatabaseDir = settings->directory(KorSettings::UserClimateDatabase);
		KorClimateCatalogueSettings::apply(m_climateGuiSettings, settings->m_organization, settings->m_appName);
	}
	m_ui->widgetClimateLocation->setSettings(m_climateGuiSettings);
	// Sets the path for the project already open; later changes arrive through
	// projectFileNameChanged.
	m_ui->widgetClimateLocation->setProjectPath(KorGuiUtils::toPath(handler->projectFile()));
}


KorProjectPropertiesView::~KorProjectPropertiesView() {
	delete m_ui;
}


void KorProjectPropertiesView::showEvent(QShowEvent * event) {
	QWidget::showEvent(event);
	// The division waits for the first show because the splitter has no final width during
	// construction. Later shows leave it alone, so a division made by the user is kept.
	if (m_splitterDivided)
		return;
	m_splitterDivided = true;
	// the climate and location side with its row of buttons needs the room more than the text
	const int width = m_ui->splitter->width();
	// The second size is the remainder, so rounding loses no pixel: a width of 1001 gives 750 and
	// 251.
	m_ui->splitter->setSizes({ width * 3 / 4, width - width * 3 / 4 });
}


int KorProjectPropertiesView::referenceKind(const std::string & climateDataFilePath) {
	// The leading "${" is part of the search text, so "${User Climate Database}" does not match
	// here and the order of the tests does not matter. A path like "${Project
	// Directory}/climate/a.ccd" gives 3, while "/data/a.ccd" and an empty path give 2.
	if (climateDataFilePath.find("${Climate Database}") != std::string::npos)
		return 0;
	if (climateDataFilePath.find("${User Climate Database}") != std::string::npos)
		return 1;
	if (climateDataFilePath.find("${Project Directory}") != std::string::npos)
		return 3;
	return 2;
}


void KorProjectPropertiesView::onProjectModified(int modificationType, void * /*data*/) {
	const KorProjectHandler * handler = KorProjectHandler::instance();
	if (!handler->isValid())
		return;
	switch (modificationType) {
		case KorProjectHandler::ProjectSettingsModified :
		case KorProjectHandler::AllModified :
			updateClimateFileReference();
			updateAlbedo();
			m_ui->widgetProjectDescription->updateFromProject();
			break;
		// A change of climate or location alone does not reload the description, so text being
		// typed there is left as it is.
		case KorProjectHandler::ClimateLocationModified :
			updateClimateFileReference();
			updateAlbedo();
			break;
		default : ;
	}
}


void KorProjectPropertiesView::onClimateDataPathChanged(QString climateDataPath) {
	const ZEK::Path newPath = KorGuiUtils::toPath(climateDataPath);
	const KorProjectHandler * handler = KorProjectHandler::instance();
	const KORVINA::Init & init = handler->project().m_init;
	// An unchanged path pushes nothing, which keeps steps without effect out of the undo history.
	if (newPath.str() == init.m_climateDataFilePath.str())
		return;
	// a path that cannot be resolved (such as "${Project Directory}" before the first save) is
	// refused before it changes the project
	try {
		// The resolved path is dropped; the call only serves to find out whether it throws. The
		// command below stores the path with its placeholders.
		handler->replacePathPlaceholders(newPath);
	}
	catch (std::exception & ex) {
		Panelo::Dialogs::critical(this, tr("Climate data file"), QString::fromStdString(ex.what()));
		// The form already shows the refused path, so it is set back to the one the project still
		// holds.
		updateClimateFileReference();
		return;
	}
	KorUndoCommandBase::push(new KorUndoLocationParameter(newPath, init.m_flags[KORVINA::Init::F_UseCustomLocation],
		init.m_para[KORVINA::Init::P_Latitude], init.m_para[KORVINA::Init::P_Longitude],
		init.m_intpara[KORVINA::Init::IP_TimeZone], init.m_para[KORVINA::Init::P_Albedo]));
}


void KorProjectPropertiesView::onProjectPathChanged(QString projectFileName) {
	m_ui->widgetClimateLocation->setProjectPath(KorGuiUtils::toPath(projectFileName));
}


void KorProjectPropertiesView::onAlbedoChanged(double albedo) {
	// The parameter needs its keyword as name, because updateAlbedo takes an empty name to mean
	// that the project has no albedo.
	const ZEK::Parameter p(KORVINA::KeywordList::Keyword("Init::para_t", KORVINA::Init::P_Albedo), albedo, "---");
	const KORVINA::Init & init = KorProjectHandler::instance()->project().m_init;
	KorUndoCommandBase::push(new KorUndoLocationParameter(init.m_climateDataFilePath,
		init.m_flags[KORVINA::Init::F_UseCustomLocation], init.m_para[KORVINA::Init::P_Latitude],
		init.m_para[KORVINA::Init::P_Longitude], init.m_intpara[KORVINA::Init::IP_TimeZone], p));
}


void KorProjectPropertiesView::onShowClimateReport() {
	const KorProjectHandler * handler = KorProjectHandler::instance();
	if (!handler->isValid())
		return;
	KorReportSettings * settings = KorSettings::instance()->m_reportSettings.get();
	std::unique_ptr<KorReportLocationClimate> report(
		new KorReportLocationClimate(settings, settings->m_reportFont.pointSize()));
	Panelo::ReportData1<const KORVINA::Project> reportData(&handler->project());
	// The preview gets this view as parent but is owned by the pointer; deleting it here also
	// takes it off the parent's list of children, so it is not deleted twice.
	std::unique_ptr<Panelo::ReportPreview> preview(new Panelo::ReportPreview(report.get(), &reportData, this));
	preview->setWindowTitle(tr("Location climate report"));
	preview->addPageWidget(tr("Input data"), new KorReportLocationInputWidget(preview.get()));
	Panelo::Dialogs::exec(*preview);
	// the preview refers to the report: it goes first
	preview.reset();
	report.reset();
}


void KorProjectPropertiesView::onCopyClimateToLocation(WTXGUI::StationInformation station) {
	const ZEK::Path source = KorGuiUtils::toPath(station.m_fileInfo.absoluteFilePath());
	// A station whose file is not on disk ends the action without a message.
	if (!source.isFile())
		return;
	const QString projectFile = KorProjectHandler::instance()->projectFile();
	// The target directory is derived from the project file, so a project that was never saved has
	// no place for the copy.
	if (projectFile.isEmpty()) {
		Panelo::Dialogs::information(this, tr("Copy climate file"), tr("Please save the project first."));
		return;
	}
	// A project file "/work/a/house" leads to the directory "/work/a/climate".
	ZEK::Path targetDir = KorGuiUtils::toPath(projectFile).parentPath() / std::string("climate");
	// The directory is made before the file dialog opens, so the proposed path exists; it stays
	// even if the user cancels.
	if (!targetDir.isDirectory())
		targetDir.makePath();
	// the catalogue's file name only proposes a name inside that directory
	QString fileName = QFileInfo(station.m_filename).fileName();
	// An entry "region/x.ccd" has been cut to "x.ccd" by now. One ending in a slash gives an empty
	// name, and ".." would lead out of the directory, so these take the name of the station's
	// actual file.
	if (fileName.isEmpty() || fileName == "." || fileName == "..")
		fileName = station.m_fileInfo.fileName();
	ZEK::Path proposal = targetDir;
	proposal.appendPath(KorGuiUtils::toPath(fileName));

	const QString target = Panelo::Dialogs::getSaveFileName(this, tr("Copy climate file to"),
		QString::fromStdString(proposal.str()), tr("Climate data files (*.ccd *.tsv *.csv);;All files (*.*)"),
		KorGuiUtils::fileDialogOptions());
	if (target.isEmpty())
		return;
	// nothing is written where a running solver keeps its files
	const QString running = KorRunningSolverCheck::runningSolverAt(target);
	// The check returns its finding as text: an empty string lets the copy go on, anything else is
	// shown as the reason for stopping.
	if (!running.isEmpty()) {
		Panelo::Dialogs::critical(this, tr("Copy climate file"), running);
		return;
	}
	// an existing file of that name is replaced only by a complete copy
	if (!KorGuiUtils::copyReplacing(QString::fromStdString(source.str()), target))
		Panelo::Dialogs::critical(this, tr("Copy climate file"), tr("Cannot copy climate file '%1' to '%2'.")
			.arg(QString::fromStdString(source.str()), target));
}


void KorProjectPropertiesView::updateClimateFileReference() {
	const KorProjectHandler * handler = KorProjectHandler::instance();
	const ZEK::Path & path = handler->project().m_init.m_climateDataFilePath;
	// Starting from the stored path gives the form something to show when resolving throws.
	ZEK::Path resolved = path;
	try {
		// a path is normalised (".." collapsed) when it is made from its text
		resolved = ZEK::Path(handler->replacePathPlaceholders(path).str());
	}
	catch (ZEK::Exception & ex) {
		// shown as stored; the log says why it cannot be found
		ex.writeMessageStack();
	}
	// The kind is taken from the stored path, because the placeholders it looks for are replaced
	// in the resolved one.
	m_ui->widgetClimateLocation->setClimateFileReference(KorGuiUtils::toPath(handler->projectFile()), resolved,
		referenceKind(path.str()));
}


void KorProjectPropertiesView::updateAlbedo() {
	const ZEK::Parameter & albedo = KorProjectHandler::instance()->project().m_init.m_para[KORVINA::Init::P_Albedo];
	// The default is only displayed; the project gets an albedo when the form reports a change to
	// onAlbedoChanged.
	m_ui->widgetClimateLocation->setAlbedo(albedo.name.empty() ? DEFAULT_ALBEDO : albedo.get_value(ZEK::Unit("---")));
}
