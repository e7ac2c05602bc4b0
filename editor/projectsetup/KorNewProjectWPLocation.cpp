/*
 * Lets the user pick a climate file, or none, and writes the choice into the project's Init. The
 * start selection comes from an import seed, else from the file remembered from an earlier run,
 * else from the standard database. A new selection passes through updateDescription, which shows
 * the file's data and emits completeChanged; the wizard then asks isComplete, which checks the
 * file again to enable or disable Next. storeLocation finally stores the path, relative to a
 * database placeholder where possible, and remembers the file in the settings.
 */
#include "KorNewProjectWPLocation.h"
#include "ui_KorNewProjectWPLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QSignalBlocker>

#include <KORVINA/Init.h>
#include <KORVINA/KeywordList.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Exception.h>
#include <ZEK/Path.h>
#include <ZEK/Unit.h>

#include "KorClimateFileInfo.h"
#include "KorClimateTreeSelector.h"
#include "KorSettings.h"
#include "KorWizardSeed.h"

namespace {

/*! The remembered climate file of the last accepted run; empty without settings. */
QString rememberedClimateFile() {
	const KorSettings * settings = KorSettings::instance();
	if (settings == nullptr)
		return QString();
	return settings->m_propertyMap.value(KorSettings::PT_NPWizardLastUsedClimateLocation).toString();
}

bool isExistingFile(const KorClimateFileInfo & climate) {
	// asks the file system again: the file may have gone since the climate was read
	return !climate.m_fileName.isEmpty() && QFileInfo(climate.m_fileInfo.absoluteFilePath()).isFile();
}

/*! Why the solver would refuse the climate file's header (a location out of range, a time zone
	or elevation outside the project's rules, an unreadable header), in the reader's words; empty
	when the header is usable. */
QString climateFileProblem(const KorClimateFileInfo & climate) {
	try {
		// The load is tried only for the exception it may throw; the data read is dropped.
		// Exceptions of other types pass on to the caller.
		WTX::ClimateDataLoader loader;
		loader.readClimateData(ZEK::Path(climate.m_fileInfo.absoluteFilePath().toStdString()), true);
	}
	catch (ZEK::Exception & ex) {
		// what() stands in when the message stack is empty, where front() would be undefined.
		return QString::fromStdString(ex.messageStack().empty() ? std::string(ex.what())
																: ex.messageStack().front().m_message);
	}
	return QString();
}

} // namespace


KorNewProjectWPLocation::KorNewProjectWPLocation(QWidget * parent) :
	QWizardPage(parent),
	m_ui(new Ui::KorNewProjectWPLocation)
{
	m_ui->setupUi(this);
	setTitle(tr("Select location and climatic data"));
	setSubTitle(tr("Select climatic data and the location to use for solar radiation calculation. "
				   "Alternatively, you can always specify climatic data and location later in the "
				   "project's properties view."));
	setPixmap(QWizard::WatermarkPixmap,
			  QPixmap(":/gfx/Korvina_Logo_headline/Korvina_Logo_headline_background_128x600_rotated.png"));
	layout()->setContentsMargins(0, 0, 0, 0);

	{
		// setupUi has already connected the toggled slot. It is blocked and its steps are done by
		// hand below, so they happen once whether or not the form starts with this button checked.
		const QSignalBlocker blocker(m_ui->radioButtonSelectClimate);
		m_ui->radioButtonSelectClimate->setChecked(true);
	}
	m_ui->widgetTreeSelectorDatabase->setVisible(true);
	m_ui->textBrowserDescription->setVisible(true);
	emit completeChanged();

	// Selected before the connect, so this first selection does not reach onTreeViewChanged; the
	// description is filled explicitly below instead.
	selectRememberedOrDefault();
	connect(m_ui->widgetTreeSelectorDatabase, &KorClimateTreeSelector::climateSelected,
			this, &KorNewProjectWPLocation::onTreeViewChanged);
	m_ui->widgetTreeSelectorDatabase->setUserClimateManagerButtonVisible(false);
	updateDescription(m_ui->widgetTreeSelectorDatabase->selectedClimate());

	// The field is bound to the "no climate data" button: true means that no climate was chosen.
	// The interfaces page uses it to preset its Skip box.
	registerField(KorWizardField::LocationSetType, m_ui->radioButtonNoClimateData);
}


KorNewProjectWPLocation::~KorNewProjectWPLocation() {
	delete m_ui;
}


// Runs at each entry with Next. A seed takes precedence every time; a seed file the tree cannot
// select falls through to the remembered or default file.
void KorNewProjectWPLocation::initializePage() {
	if (m_seedPresent) {
		if (m_seedNoClimate) {
			showNoClimateData();
			return;
		}
		if (!m_seedClimateFile.isEmpty()
			&& m_ui->widgetTreeSelectorDatabase->selectClimateFile(m_seedClimateFile))
		{
			m_ui->radioButtonSelectClimate->setChecked(true);
			// Called directly because setChecked emits nothing when the button is already checked,
			// and the tree and the description have to be visible in any case.
			on_radioButtonSelectClimate_toggled(true);
			updateDescription(m_ui->widgetTreeSelectorDatabase->selectedClimate());
			return;
		}
	}
	if (!selectRememberedOrDefault())
		updateDescription(KorClimateFileInfo());
}


// The cast is needed because validatePage is not const in QWizardPage. The wizard calls isComplete
// after each completeChanged, so validatePage has to stay free of message boxes and of changes to
// the page.
bool KorNewProjectWPLocation::isComplete() const {
	return const_cast<KorNewProjectWPLocation *>(this)->validatePage();
}


bool KorNewProjectWPLocation::validatePage() {
	if (m_ui->radioButtonNoClimateData->isChecked())
		return true;
	const KorClimateFileInfo climate = m_ui->widgetTreeSelectorDatabase->selectedClimate();
	return isExistingFile(climate) && climateFileProblem(climate).isEmpty();
}


// Applies the seed at once and also keeps it, because initializePage selects anew when the page is
// entered.
void KorNewProjectWPLocation::setFromSeed(bool noClimateLocation, const QString & climateFile) {
	m_seedNoClimate = noClimateLocation;
	m_seedClimateFile = climateFile;
	m_seedPresent = true;
	if (noClimateLocation) {
		showNoClimateData();
		return;
	}
	m_ui->radioButtonSelectClimate->setChecked(true);
	m_ui->widgetTreeSelectorDatabase->setVisible(true);
	m_ui->textBrowserDescription->setVisible(true);
	emit completeChanged();
	if (!climateFile.isEmpty())
		m_ui->widgetTreeSelectorDatabase->selectClimateFile(climateFile);
}


void KorNewProjectWPLocation::storeLocation(KORVINA::Init & init) const {
	if (m_ui->radioButtonNoClimateData->isChecked()) {
		init.m_climateDataFilePath = ZEK::Path();
	}
	else {
		const KorClimateFileInfo climate = m_ui->widgetTreeSelectorDatabase->selectedClimate();
		// The project gets the placeholder form of the path, the settings the absolute one, which
		// selectRememberedOrDefault passes to the tree in a later run. Choosing no climate leaves
		// the remembered file as it is.
		init.m_climateDataFilePath = climateFileReference(climate);
		KorSettings * settings = KorSettings::instance();
		if (settings != nullptr && !climate.m_fileName.isEmpty())
			settings->m_propertyMap[KorSettings::PT_NPWizardLastUsedClimateLocation] = climate.m_fileInfo.absoluteFilePath();
	}
	init.m_para[KORVINA::Init::P_Albedo].set(KORVINA::KeywordList::Keyword("Init::para_t", KORVINA::Init::P_Albedo),
											 0.2, ZEK::Unit("---"));
}


// With the standard database in /data/climate, the file /data/climate/north/a.c6b becomes
// "${Climate Database}/north/a.c6b". Whatever prevents this, be it missing settings, no directory
// or an exception, yields the absolute path.
ZEK::Path KorNewProjectWPLocation::climateFileReference(const KorClimateFileInfo & climate) {
	const ZEK::Path absolutePath(climate.m_fileInfo.absoluteFilePath().toStdString());
	try {
		const KorSettings * settings = KorSettings::instance();
		if (settings == nullptr)
			return absolutePath;
		// The database type picks both the base directory and the placeholder; the two have to
		// match, or the stored path would resolve against the wrong directory.
		const bool user = climate.m_dbType == KorClimateFileInfo::DT_User;
		const int dirType = user ? KorSettings::UserClimateDatabase : KorSettings::ClimateDatabase;
		const QString baseDir = settings->directory(dirType);
		if (baseDir.isEmpty())
			return absolutePath;
		const ZEK::Path base(QDir(baseDir).absolutePath().toStdString());
		std::string errmsg;
		if (!absolutePath.canCreateRelativePath(base, errmsg))
			return absolutePath;
		const ZEK::Path relative = absolutePath.relativePath(base);
		// a file outside the database directory keeps its absolute path
		const std::string relText = relative.str();
		// The slash in "../" matters: a folder inside the database whose name merely starts with
		// two dots still counts as inside.
		if (relText.empty() || relText == ".." || relText.compare(0, 3, "../") == 0 || relText[0] == '/')
			return absolutePath;
		const ZEK::Path placeholder(user ? "${User Climate Database}" : "${Climate Database}");
		return ZEK::Path(placeholder / relative);
	}
	catch (...) {
		return absolutePath;
	}
}


void KorNewProjectWPLocation::updateDescription(const KorClimateFileInfo & climate) {
	m_ui->textBrowserDescription->clear();
	QString html = "<html><body>";
	// The header is read only for an existing file. A missing one leaves problem empty and ends in
	// the last branch, "No valid climate data selected."
	const QString problem = isExistingFile(climate) ? climateFileProblem(climate) : QString();
	if (!problem.isEmpty()) {
		html += "<p><b>" + tr("This climate data file cannot be used:") + "</b></p><p>" + problem.toHtmlEscaped() + "</p>";
	}
	else if (isExistingFile(climate)) {
		html += "<p>" + (climate.m_dbType == KorClimateFileInfo::DT_User
						 ? tr("Climate data from user database.")
						 : tr("Climate data from standard database.")) + "</p>";
		// Texts from the climate file are escaped, so characters such as < or & in them show as
		// written instead of being taken as HTML.
		html += "<p>" + climate.m_timeUsage.toHtmlEscaped() + "</p>";
		html += "<p>" + tr("City/Country") + ": <b>" + climate.m_city.toHtmlEscaped() + "</b>/"
				+ "<b>" + climate.m_country.toHtmlEscaped() + "</b>, ";
		html += tr("Source") + ": <b>" + climate.m_source.toHtmlEscaped() + "</b><br>";
		// %L1 formats with the default locale: 13.456 shows as 13.46, or as 13,46 with a decimal
		// comma.
		html += tr("Longitude") + ": <b>" + QString("%L1").arg(climate.m_longitude, 0, 'f', 2) + " Deg</b>, ";
		html += tr("Latitude") + ": <b>" + QString("%L1").arg(climate.m_latitude, 0, 'f', 2) + " Deg</b>, ";
		html += tr("Elevation") + ": <b>" + QString("%L1").arg(climate.m_elevation, 0, 'f', 0) + " m</b></p>";
		html += "<p>" + climate.m_comment.toHtmlEscaped() + "</p>";
	}
	else {
		html += "<p>" + tr("No valid climate data selected.") + "</p>";
	}
	html += "</body></html>";
	m_ui->textBrowserDescription->setHtml(html);
	// Emitted in every branch, because Next depends on the same file check as the text.
	emit completeChanged();
}


void KorNewProjectWPLocation::onTreeViewChanged(const KorClimateFileInfo & climate) {
	updateDescription(climate);
}


void KorNewProjectWPLocation::on_radioButtonSelectClimate_toggled(bool checked) {
	m_ui->widgetTreeSelectorDatabase->setVisible(checked);
	m_ui->textBrowserDescription->setVisible(checked);
	emit completeChanged();
}


// Returns true once the tree accepts a file. Files from the database are tried in the order
// collected, so one the tree rejects does not end the search; false means nothing could be
// selected.
bool KorNewProjectWPLocation::selectRememberedOrDefault() {
	KorClimateTreeSelector * tree = m_ui->widgetTreeSelectorDatabase;
	const QString remembered = rememberedClimateFile();
	if (!remembered.isEmpty() && tree->selectClimateFile(remembered))
		return true;
	// without a remembered file the first file of the standard database
	const KorSettings * settings = KorSettings::instance();
	if (settings == nullptr)
		return false;
	const QString dir = settings->directory(KorSettings::ClimateDatabase);
	if (dir.isEmpty() || !QDir(dir).exists())
		return false;
	QStringList files;
	KorSettings::collectFiles(dir, files, QStringList() << "c6b");
	for (const QString & file : files)
		if (tree->selectClimateFile(QFileInfo(file).absoluteFilePath()))
			return true;
	return false;
}


void KorNewProjectWPLocation::showNoClimateData() {
	m_ui->radioButtonNoClimateData->setChecked(true);
	// Hidden explicitly, since the toggled slot reacts only when the state of its button changes.
	m_ui->widgetTreeSelectorDatabase->setVisible(false);
	m_ui->textBrowserDescription->setVisible(false);
	emit completeChanged();
}
