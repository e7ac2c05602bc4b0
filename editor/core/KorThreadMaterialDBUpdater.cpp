/*
 * Loads two directories of material files on a worker thread and passes the result to the
 * settings. fetch() copies the paths first, so that run() needs no access to the settings. run()
 * fills the members through readMaterialDirectory() and then sorts the foils into three lists;
 * store() swaps the five lists into the settings and posts the names of rejected files. The
 * members have no lock, which relies on these steps running one after another.
 */
#include "KorThreadMaterialDBUpdater.h"

#include <exception>

#include <QDir>

#include <ZEK/MessageRouter.h>
#include <ZEK/Path.h>

#include "KorSettings.h"

namespace {

void postError(const QString & msg, const char * funcId) {
	ZEK::postMessage(msg.toStdString(), ZEK::MessageType::Error, funcId, -1);
}

} // namespace


void KorThreadMaterialDBUpdater::fetch() {
	const char * const FUNC_ID = "[KorThreadMaterialDBUpdater::fetch]";
	const KorSettings * settings = KorSettings::instance();
	m_materialDBDir = settings->directory(KorSettings::MaterialDatabase);
	m_userMaterialDBDir = settings->directory(KorSettings::UserMaterialDatabase);
	// A missing directory is reported but does not stop the thread: its listing is empty, and so
	// is the resulting material list.
	if (!QDir(m_materialDBDir).exists())
		postError(tr("Cannot access built-in material database '%1'").arg(m_materialDBDir), FUNC_ID);
	if (!QDir(m_userMaterialDBDir).exists() && !QDir().mkpath(m_userMaterialDBDir))
		postError(tr("User material data directory '%1' does not exist and cannot be created (permission denied?).")
			.arg(m_userMaterialDBDir), FUNC_ID);
	// A stop() during an earlier run leaves the flag false, which would end this run at the first
	// file.
	m_keepRunning = true;
}


void KorThreadMaterialDBUpdater::run() {
	m_dbMaterials.clear();
	m_userDbMaterials.clear();
	m_unreadableFiles.clear();
	if (!readMaterialDirectory(m_materialDBDir, m_dbMaterials))
		return;
	if (!readMaterialDirectory(m_userMaterialDBDir, m_userDbMaterials))
		return;

	m_foilMaterialsA.clear();
	m_foilMaterialsB.clear();
	m_foilMaterialsC.clear();
	for (const std::vector<KorMaterialDBEntry> * list : { &m_dbMaterials, &m_userDbMaterials }) {
		for (const KorMaterialDBEntry & entry : *list) {
			const PORA::Material & m = entry.material();
			if (!m.m_identification.hasFlag(PORA::MaterialIdentification::FOILS))
				continue;
			const PORA::VaporContactResistanceModel & resistance = m.m_vaporContactResistance;
			// The first match wins: a foil with both functions and an SD value goes into list C
			// only, and one with none of them into no list.
			if (!resistance.m_functions[PORA::VaporContactResistanceModel::F_sdNeg_rh].empty())
				m_foilMaterialsC.push_back(m);
			else if (!resistance.m_functions[PORA::VaporContactResistanceModel::F_sdPos_rh].empty())
				m_foilMaterialsB.push_back(m);
			else if (!m.m_paraTransport[PORA::Material::MP_SD].name.empty())
				m_foilMaterialsA.push_back(m);
		}
	}
}


bool KorThreadMaterialDBUpdater::readMaterialDirectory(const QString & directory,
	std::vector<KorMaterialDBEntry> & entries)
{
	const QFileInfoList files = QDir(directory).entryInfoList(QStringList() << "*.mat" << "*.m6" << "*.m6b",
		QDir::Files, QDir::Unsorted);
	const int n = files.size();
	for (int i = 0; i < n; ++i) {
		const QString name = files[i].fileName();
		reportProgress(n, i, name);
		if (!m_keepRunning)
			return false;
		// One bad file costs only itself: an exception from reading or preparing it adds its name
		// to the rejected ones and the loop goes on.
		try {
			PORA::Material material;
			material.read(ZEK::Path(files[i].absoluteFilePath().toStdString()));
			KorMaterialDBEntry entry(material);
			if (entry.m_thermalValid) {
				entry.material().prepareCalculation(entry.m_hygrothermalValid);
				entries.push_back(std::move(entry));
			}
			else {
				m_unreadableFiles.push_back(name);
			}
		}
		catch (std::exception &) {
			m_unreadableFiles.push_back(name);
		}
	}
	return true;
}


void KorThreadMaterialDBUpdater::store() {
	KorSettings * settings = KorSettings::instance();
	settings->m_dbMaterials.swap(m_dbMaterials);
	settings->m_userDbMaterials.swap(m_userDbMaterials);
	settings->m_foilMaterialsA.swap(m_foilMaterialsA);
	settings->m_foilMaterialsB.swap(m_foilMaterialsB);
	settings->m_foilMaterialsC.swap(m_foilMaterialsC);
	for (const QString & name : m_unreadableFiles)
		postError(tr("Error reading material data file '%1'").arg(name), "[KorThreadMaterialDBUpdater::store]");
	reportProgress(0, -1, QString());
}
