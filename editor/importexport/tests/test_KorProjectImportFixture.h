#ifndef test_KorProjectImportFixtureH
#define test_KorProjectImportFixtureH

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QString>

#include <ZEK/Exception.h>

#include <Panelo/Dialogs.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "KorProjectImportClimateSelectionDialog.h"
#include "KorImportSolverCheck.h"
#include "KorProjectImportDialog.h"
#include "KorSettings.h"

/*! Runs version-5 conversions of texts written into a scratch directory. The target dialog
	answers with m_target, the modal run records the log and returns m_execResult; the
	weather-data dialog is handed to m_climateChoice. */
class KorProjectImportTest : public ::testing::Test {
protected:
	struct Box { QString title; QString text; };

	void SetUp() override {
		m_settings.reset(new KorSettings("KorvinaTest", "EditorImportexportTests"));
		m_dialog.reset(new KorProjectImportDialog(nullptr));
		// the solver's check passes every project (a program that exits with 0), unless a test
		// takes the solver of this build (useSolver())
		KorImportSolverCheck::setProgram(QStandardPaths::findExecutable("true"));
		m_target = path("p.k6p");
		Panelo::Dialogs::hooks().getSaveFileName = [this](QWidget *, const QString & caption, const QString & dir,
			const QString & filter, QFileDialog::Options)
		{
			m_saveDialogs.push_back(Box{ caption, dir + "|" + filter });
			return m_target;
		};
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & t, const QString & x) {
			m_critical.push_back(Box{ t, x }); };
		Panelo::Dialogs::hooks().exec = [this](QDialog & d) {
			// the weather-data choice after the conversion: as the test chooses, else taken as shown
			if (auto * climate = qobject_cast<KorProjectImportClimateSelectionDialog *>(&d)) {
				++m_climateExecCount;
				if (m_climateChoice)
					m_climateChoice(*climate);
				return int(QDialog::Accepted);
			}
			++m_execCount;
			m_openEnabled = d.findChild<QPushButton *>("pushButtonOpen")->isEnabled();
			return m_execResult;
		};
	}
	void TearDown() override {
		m_dialog.reset();
		m_settings.reset();
		KorImportSolverCheck::setProgram(QString());
	}

	/*! The conversion hands its project to the solver of this build. */
	static void useSolver() {
#ifdef KORVINA_SOLVER_APP
		KorImportSolverCheck::setProgram(KORVINA_SOLVER_APP);
#endif
	}

	/*! Path of a file in the scratch directory. */
	QString path(const std::string & name) const { return QString::fromStdString(m_dir.path(name)); }

	/*! Writes the bytes as "p.kpj" (or the given name) and converts it; returns convert()'s result. */
	int convertBytes(const std::string & bytes, const std::string & name = "p.kpj") {
		m_fileName = QString::fromStdString(m_dir.write(name, bytes));
		return m_dialog->convert(m_fileName);
	}

	/*! A version-5.9.3 project with a three-column, one-row grid and the given sections
		(name to the section's lines); a DISCRETISATION given replaces the default one. */
	static std::string kpj(const std::map<std::string, std::string> & sections) {
		std::string text = "[PROJECT_INFO]\n  FILE_VERSION = 5.9.3\n";
		if (sections.find("DISCRETISATION") == sections.end())
			text += "[DISCRETISATION]\n  X_STEPS = 0.01 0.02 0.03 m\n  Y_STEPS = 1 m\n  Z_STEPS = 1 m\n";
		for (const auto & s : sections)
			text += "[" + s.first + "]\n" + s.second;
		// a whole file: with the section of the assignments, ending with a line end
		if (sections.find("ASSIGNMENTS") == sections.end())
			text += "[ASSIGNMENTS]\n";
		if (text.back() != '\n')
			text += "\n";
		return text;
	}

	/*! Converts a kpj() text; the conversion must reach the modal run. */
	void convertSections(const std::map<std::string, std::string> & sections) {
		m_execCount = 0;
		convertBytes(kpj(sections));
		ASSERT_EQ(m_execCount, 1);
	}

	const KORVINA::Project & project() const { return m_dialog->project(); }

	/*! The written project as the engine reads it. */
	KORVINA::Project readBack() const {
		KORVINA::Project p;
		try {
			p.readXML(m_target.toStdString());
		}
		catch (ZEK::Exception & ex) {
			ADD_FAILURE() << ex.messageStackText();
		}
		return p;
	}
	const QString & log() const { return m_dialog->log(); }

	/*! Number of times the text occurs in the log. */
	int logCount(const QString & text) const { return log().count(text); }
	/*! The text as an error, warning or info line of the log. */
	static QString error(const QString & text) { return "<span style=\"color:#D00000\">" + text + "</span><br>"; }
	static QString warning(const QString & text) { return "<span style=\"color:#FFA500\">" + text + "</span><br>"; }
	static QString info(const QString & text) { return text + "<br>"; }
	/*! Number of red lines in the log. */
	int errorCount() const { return log().count("color:#D00000"); }

	KorvinaTest::ScratchDir					m_dir;
	KorvinaTest::MessageRecorder			m_messages;
	std::unique_ptr<KorSettings>			m_settings;
	std::unique_ptr<KorProjectImportDialog>	m_dialog;
	QString									m_target;
	QString									m_fileName;
	int										m_execResult = 0;
	int										m_execCount = 0;
	/*! Runs on the weather-data dialog while it is shown. */
	std::function<void(KorProjectImportClimateSelectionDialog &)>	m_climateChoice;
	int										m_climateExecCount = 0;
	bool									m_openEnabled = false;
	std::vector<Box>						m_saveDialogs;
	std::vector<Box>						m_critical;
};

/*! One layer of a saved construction: its material and thickness. */
struct SavedLayer {
	std::string	m_material;
	double		m_thickness;
};

/*! The layers of a saved 1D wall: one per material assignment, left to right, each as thick as
	the widths of its columns add up to. */
inline std::vector<SavedLayer> savedLayers(const KORVINA::Project & project) {
	std::vector<const KORVINA::Assignment *> materials;
	for (const KORVINA::Assignment & a : project.m_assignments.m_assignments)
		if (a.m_type == KORVINA::Assignment::AT_Material)
			materials.push_back(&a);
	std::sort(materials.begin(), materials.end(), [](const KORVINA::Assignment * a, const KORVINA::Assignment * b) {
		return a->m_range.m_left < b->m_range.m_left; });
	std::vector<SavedLayer> layers;
	const std::vector<double> & dx = project.m_disc.XSteps.m_data;
	for (const KORVINA::Assignment * a : materials) {
		double d = 0;
		for (unsigned int i = a->m_range.m_left; i <= a->m_range.m_right && i < dx.size(); ++i)
			d += dx[i];
		layers.push_back(SavedLayer{ a->m_reference, d });
	}
	return layers;
}

#endif // test_KorProjectImportFixtureH
