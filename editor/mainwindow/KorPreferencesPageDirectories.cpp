/*
 * Shows six directories from the settings and lets the user change three of them. updateUi()
 * copies the settings' directory map into the path fields, and storeConfig() writes the user's
 * material, climate and template paths back into the same map.
 */
#include "KorPreferencesPageDirectories.h"
#include "ui_KorPreferencesPageDirectories.h"

#include "KorSettings.h"

KorPreferencesPageDirectories::KorPreferencesPageDirectories(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorPreferencesPageDirectories)
{
	m_ui->setupUi(this);
	const KorSettings * s = KorSettings::instance();
	// Without a settings object the flag falls back to false. It is read only here, so a later
	// change does not reach these fields.
	const bool dontUseNativeDialogs = s != nullptr && s->m_dontUseNativeDialogs;
	for (Panelo::BrowseFilenameWidget * w : { m_ui->filepathUserMatDB, m_ui->filepathUserClimateDB,
			m_ui->filepathTemplatesDB, m_ui->filepathMatDB, m_ui->filepathClimateDB, m_ui->filepathExamples })
		w->setup(QString(), false, true, QString(), dontUseNativeDialogs);
	// the installer only writes into the built-in locations
	m_ui->filepathMatDB->setReadOnly(true);
	m_ui->filepathClimateDB->setReadOnly(true);
	m_ui->filepathExamples->setReadOnly(true);
}


KorPreferencesPageDirectories::~KorPreferencesPageDirectories() {
	delete m_ui;
}


void KorPreferencesPageDirectories::updateUi() {
	const std::map<int, QString> & dirs = KorSettings::instance()->m_directories;
	// Looks the key up without inserting it; a missing entry gives an empty field, which also
	// clears text left from an earlier run.
	const auto show = [&dirs](Panelo::BrowseFilenameWidget * w, int type) {
		const auto it = dirs.find(type);
		w->setFilename(it != dirs.end() ? it->second : QString());
	};
	show(m_ui->filepathUserMatDB, KorSettings::UserMaterialDatabase);
	show(m_ui->filepathUserClimateDB, KorSettings::UserClimateDatabase);
	show(m_ui->filepathTemplatesDB, KorSettings::Templates);
	show(m_ui->filepathMatDB, KorSettings::MaterialDatabase);
	show(m_ui->filepathClimateDB, KorSettings::ClimateDatabase);
	show(m_ui->filepathExamples, KorSettings::Examples);
}


bool KorPreferencesPageDirectories::storeConfig() {
	std::map<int, QString> & dirs = KorSettings::instance()->m_directories;
	// The assignment adds a key that is missing: with no Templates entry the field shows empty,
	// and OK then stores whatever it holds. The entries of the three read-only fields are not
	// written.
	dirs[KorSettings::UserMaterialDatabase] = m_ui->filepathUserMatDB->filename();
	dirs[KorSettings::UserClimateDatabase] = m_ui->filepathUserClimateDB->filename();
	dirs[KorSettings::Templates] = m_ui->filepathTemplatesDB->filename();
	return true;
}
