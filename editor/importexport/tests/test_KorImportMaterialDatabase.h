#ifndef test_KorImportMaterialDatabaseH
#define test_KorImportMaterialDatabaseH

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVector>

#include <KorvinaTest/ScratchDir.h>

#include "KorImportMessage.h"
#include "KorSettings.h"

/*! Settings whose material database ("db") and user material database ("userdb") lie in a
	scratch directory, with helpers to write tiny material files and import fixtures. */
class KorImportMaterialDatabaseTest : public ::testing::Test {
protected:
	void SetUp() override {
		m_settings.reset(new KorSettings("KorvinaTest", "EditorImportexportDatabaseTests"));
		m_settings->m_directories[KorSettings::MaterialDatabase] = path("db");
		m_settings->m_directories[KorSettings::UserMaterialDatabase] = path("userdb");
		m_dir.write("db/.keep", "");
		m_dir.write("userdb/.keep", "");
	}
	void TearDown() override {
		m_settings.reset();
		QSettings("KorvinaTest", "EditorImportexportDatabaseTests").clear();
	}

	QString path(const std::string & name) const { return QString::fromStdString(m_dir.path(name)); }
	/*! Writes the text to a file in the scratch directory and returns its path. */
	QString write(const std::string & name, const std::string & text) const {
		return QString::fromStdString(m_dir.write(name, text));
	}
	/*! Writes a material file with that English name below the scratch directory. */
	void material(const std::string & file, const std::string & name) const {
		m_dir.write(file, "K6MAPQX! 006.002\n[IDENTIFICATION]\n  NAME = en:" + name
			+ "\n[STORAGE_BASE_PARAMETERS]\n  RHO = 1800 kg/m3\n");
	}
	/*! The messages' texts, each prefixed with its kind's letter (I, W, E). */
	static QStringList texts(const QVector<KorImportMessage> & messages) {
		QStringList list;
		for (const KorImportMessage & m : messages)
			list << QString("IWE?").at(qBound(0, m.m_kind, 3)) + QString(" ") + m.m_text;
		return list;
	}

	KorvinaTest::ScratchDir			m_dir;
	std::unique_ptr<KorSettings>	m_settings;
	QVector<KorImportMessage>		m_messages;
	QString							m_error;
};

#endif // test_KorImportMaterialDatabaseH
