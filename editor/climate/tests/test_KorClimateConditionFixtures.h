#ifndef test_KorClimateConditionFixturesH
#define test_KorClimateConditionFixturesH

// The editor objects behind the climate-condition editor and selector tests: settings, a new
// project in the project handler, the main-window stand-in for undo commands, recorded message
// boxes and a dialog run that is answered by the test.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QString>

#include <KORVINA/ClimateCond.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <ZEK/Parameter.h>

#include <KorvinaTest/ScratchDir.h>

#include "core/tests/EditorTestAppInterface.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"

namespace ClimateTest {

/*! A climate condition of type, kind and name, with optional parameters. */
inline KORVINA::ClimateCond climateCondition(const std::string & name, KORVINA::ClimateCond::condition_t type,
	KORVINA::ClimateCond::kind_t kind = KORVINA::ClimateCond::CK_Constant)
{
	KORVINA::ClimateCond cc;
	cc.m_name = name;
	cc.m_type = type;
	cc.m_kind = kind;
	return cc;
}

/*! The child widget of that class and object name (a test failure when there is none). */
template <typename T>
T * child(const QObject & parent, const char * name) {
	T * w = parent.findChild<T *>(name);
	EXPECT_NE(w, nullptr) << name;
	return w;
}

/*! Presses OK of the dialog's button box (the dialog's checks run). */
inline void clickOk(QDialog & dialog) {
	child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
}

/*! Settings with defaults, an open new project (no file name yet), the undo stand-in and the
	message boxes a test sees. */
class ClimateEditorFixture : public ::testing::Test {
protected:
	ClimateEditorFixture() :
		m_settings(new KorSettings("KorvinaTest", "EditorClimateTests")),
		m_handler(new KorProjectHandler)
	{
		m_settings->setDefaults();
		m_handler->setNewProjectWizard([](QWidget *, KORVINA::Project &, const KorWizardSeed *) { return true; });
		m_handler->newProject(nullptr);
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_criticals.emplace_back(title, text);
		};
	}

	KORVINA::Project & project() { return m_handler->project(); }
	std::vector<KORVINA::ClimateCond> & climateConditions() { return project().m_conditions.m_climateConditions; }

	/*! Saves the project as dir/name, so that it has a file name. */
	QString saveProject(const std::string & name = "project.k6p") {
		const QString file = QString::fromStdString(m_dir.path(name));
		std::filesystem::create_directories(std::filesystem::path(m_dir.path(name)).parent_path());
		EXPECT_EQ(m_handler->saveProject(nullptr, file, false), 0);
		EXPECT_EQ(m_handler->projectFile(), file);
		return file;
	}

	/*! The next modal run of a dialog calls action (with the dialog not yet accepted) and
		returns the dialog's result. */
	void answerDialog(const std::function<void(QDialog &)> & action) {
		Panelo::Dialogs::hooks().exec = [action](QDialog & dialog) {
			dialog.setResult(QDialog::Rejected);
			action(dialog);
			return dialog.result();
		};
	}

	/*! The texts of the critical boxes shown so far. */
	std::vector<QString> criticalTexts() const {
		std::vector<QString> texts;
		for (const auto & c : m_criticals)
			texts.push_back(c.second);
		return texts;
	}

	KorvinaTest::ScratchDir							m_dir;
	std::unique_ptr<KorSettings>					m_settings;
	std::unique_ptr<KorProjectHandler>				m_handler;
	EditorTest::TestAppInterface					m_app;
	/*! (title, text) of every critical box. */
	std::vector<std::pair<QString, QString>>		m_criticals;
};

} // namespace ClimateTest

#endif // test_KorClimateConditionFixturesH
