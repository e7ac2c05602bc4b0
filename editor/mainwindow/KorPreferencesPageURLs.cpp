/*
 * Fills a two-column table from the URL map of KorSettings each time updateUi() runs; nothing
 * flows back to the settings.
 */
#include "KorPreferencesPageURLs.h"
#include "ui_KorPreferencesPageURLs.h"

#include "KorSettings.h"
#include "KorWebPage.h"

KorPreferencesPageURLs::KorPreferencesPageURLs(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorPreferencesPageURLs)
{
	m_ui->setupUi(this);
}


KorPreferencesPageURLs::~KorPreferencesPageURLs() {
	delete m_ui;
}


void KorPreferencesPageURLs::updateUi() {
	const std::map<int, std::pair<QString, QString> > & urls = KorSettings::instance()->m_urlTable;
	const bool german = m_ui->radioButtonGerman->isChecked();
	m_ui->tableWidgetURLs->setRowCount(KorSettings::NUM_URLTypes);
	for (int i = 0; i < KorSettings::NUM_URLTypes; ++i) {
		QString address;
		const auto it = urls.find(i);
		// A type missing from the map keeps its row with an empty address. An empty German text
		// falls back to the first, English one.
		if (it != urls.end())
			address = (german && !it->second.second.isEmpty()) ? it->second.second : it->second.first;
		// The table owns its items and deletes the ones replaced here.
		m_ui->tableWidgetURLs->setItem(i, 0, new QTableWidgetItem(KorWebPage::addressName(i)));
		m_ui->tableWidgetURLs->setItem(i, 1, new QTableWidgetItem(address));
	}
}


bool KorPreferencesPageURLs::storeConfig() {
	return true;
}
