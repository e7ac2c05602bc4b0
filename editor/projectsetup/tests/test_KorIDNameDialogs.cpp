#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QLineEdit>
#include <QSettings>
#include <QStringList>

#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <ZEK/QuantityManager.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "core/tests/EditorTestAppInterface.h"
#include "KorBoundaryConditionEditDialog.h"
#include "KorClimateConditionEditDialog.h"
#include "KorContactConditionEditDialog.h"
#include "KorFieldConditionEditDialog.h"
#include "KorInitialConditionEditDialog.h"
#include "KorInterfaceEditDialog.h"
#include "KorMaterialReferenceEditDialog.h"
#include "KorOutputEditDialog.h"
#include "KorProjectHandler.h"
#include "KorScheduleEditDialog.h"
#include "KorSettings.h"

namespace fs = std::filesystem;

namespace {

/*! What one edit of a record's name came to. */
struct Outcome {
	bool		m_accepted = false;
	QStringList	m_boxes;
	std::string	m_stored;		// the record's name after the dialog
};

/*! Edits the record at 'index' of a project list in its dialog, typing a name and pressing OK. */
using Road = std::function<Outcome(int index, const QString & typed)>;

/*! The example project with at least two records in every list that a dialog names: the project
	holds each of these names once, as the file is read (without the blanks around it).
*/
class KorIDNameDialogsTest : public ::testing::Test {
protected:
	void SetUp() override {
		m_settings.setDefaults();
		m_settings.m_quantityManager.read(ZEK::QuantityManager::builtInQuantityList());
		const fs::path file = fs::path(m_dir.str()) / "Wall1D.k6p";
		fs::copy_file(fs::path(KORVINA_SOURCE_DIR) / "examples/Wall1D/Wall1D.k6p", file);
		fs::copy(fs::path(KORVINA_SOURCE_DIR) / "examples/Wall1D/materials", fs::path(m_dir.str()) / "materials",
			fs::copy_options::recursive);
		m_handler.loadProject(nullptr, QString::fromStdString(file.string()), true);
		ASSERT_TRUE(m_handler.isValid());
		KORVINA::Conditions & c = m_handler.project().m_conditions;
		KORVINA::InitialCond other = c.m_initialConditions.at(0);
		other.m_name = "Other start";
		c.m_initialConditions.push_back(other);
		c.m_schedules.resize(2);
		c.m_schedules[0].m_name = "Week";
		c.m_schedules[1].m_name = "Weekend";
		for (KORVINA::Schedule & s : c.m_schedules) {
			s.m_intervals.resize(1);
			s.m_intervals[0].m_para[KORVINA::Interval::IP_DURATION] = ZEK::Parameter("Duration", 7, "d");
		}
		c.m_contactConditions.resize(2);
		c.m_contactConditions[0].m_name = "Tape";
		c.m_contactConditions[1].m_name = "Glue";
		c.m_fieldConditions.resize(2);
		for (KORVINA::FieldCond & fc : c.m_fieldConditions) {
			fc.m_type = KORVINA::FieldCond::FT_EnergySource;
			fc.m_ccReferences[KORVINA::ClimateCond::CT_EnergySource] = "10 J/m3s";
		}
		c.m_fieldConditions[0].m_name = "Heater";
		c.m_fieldConditions[1].m_name = "Cooler";
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes << title + ": " + text;
		};
	}
	void TearDown() override {
		Panelo::Dialogs::restoreDefaults();
		QSettings("KorvinaTest", "EditorIDNameTests").clear();
	}

	/*! A road through the dialog's edit(record, index). */
	template <typename Dialog, typename Record>
	Road road(std::vector<Record> & list, bool (Dialog::*edit)(Record &, int), std::string Record::* member,
		const char * lineEdit)
	{
		const std::shared_ptr<Dialog> dlg = std::make_shared<Dialog>(nullptr);
		return [this, dlg, &list, edit, member, lineEdit](int index, const QString & typed) {
			return run(*dlg, lineEdit, typed, [&]() {
				Record record = list.at(static_cast<std::size_t>(index));
				Outcome o;
				o.m_accepted = ((*dlg).*edit)(record, index);
				o.m_stored = record.*member;
				return o;
			});
		};
	}
	template <typename Dialog, typename Record>
	Road road(std::vector<Record> & list, bool (Dialog::*edit)(Record &, int), const char * lineEdit = "lineEditName") {
		return road(list, edit, &Record::m_name, lineEdit);
	}

	/*! Runs the dialog on a stand-in for the modal run: the name is typed, then OK pressed. */
	Outcome run(QDialog & dlg, const char * lineEdit, const QString & typed, const std::function<Outcome()> & entry) {
		m_boxes.clear();
		bool typedIn = false;
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
			d.setResult(QDialog::Rejected);
			if (QLineEdit * edit = d.findChild<QLineEdit *>(lineEdit)) {
				edit->setText(typed);
				typedIn = true;
			}
			d.accept();
			if (d.result() != QDialog::Accepted)
				d.reject();
			return d.result();
		};
		Outcome o = entry();
		EXPECT_TRUE(typedIn) << dlg.metaObject()->className();
		o.m_boxes = m_boxes;
		return o;
	}

	KorSettings						m_settings{ "KorvinaTest", "EditorIDNameTests" };
	KorvinaTest::ScratchDir			m_dir;
	EditorTest::TestAppInterface	m_app;
	KorProjectHandler				m_handler;
	QStringList						m_boxes;
};

} // namespace


/*! Every dialog that names a record takes the name as the project file will be read: blanks and
	tabs around it are dropped before the name is compared and stored. Another record's name with
	blanks around it is refused, as is a name that only blanks stored in an older file tell apart. */
TEST_F(KorIDNameDialogsTest, NamesAreTakenWithoutTheBlanksAroundThem) {
	KORVINA::Project & p = m_handler.project();
	KORVINA::Conditions & c = p.m_conditions;
	struct Dialog { const char * m_what; std::function<std::string &(int)> m_name; Road m_road; };
	const std::vector<Dialog> dialogs = {
		{ "output grid", [&](int i) -> std::string & { return p.m_outputs.m_grids.at(i).m_name; },
			road(p.m_outputs.m_grids, &KorScheduleEditDialog::editOutputGrid) },
		{ "schedule", [&](int i) -> std::string & { return c.m_schedules.at(i).m_name; },
			road(c.m_schedules, &KorScheduleEditDialog::editSchedule) },
		{ "output file", [&](int i) -> std::string & { return p.m_outputs.m_outputFiles.at(i).m_name; },
			road(p.m_outputs.m_outputFiles, &KorOutputEditDialog::edit, "lineEditFilename") },
		{ "climate condition", [&](int i) -> std::string & { return c.m_climateConditions.at(i).m_name; },
			road(c.m_climateConditions, &KorClimateConditionEditDialog::edit) },
		{ "boundary condition", [&](int i) -> std::string & { return c.m_boundaryConditions.at(i).m_name; },
			road(c.m_boundaryConditions, &KorBoundaryConditionEditDialog::edit) },
		{ "initial condition", [&](int i) -> std::string & { return c.m_initialConditions.at(i).m_name; },
			road(c.m_initialConditions, &KorInitialConditionEditDialog::edit) },
		{ "contact condition", [&](int i) -> std::string & { return c.m_contactConditions.at(i).m_name; },
			road(c.m_contactConditions, &KorContactConditionEditDialog::edit) },
		{ "field condition", [&](int i) -> std::string & { return c.m_fieldConditions.at(i).m_name; },
			road(c.m_fieldConditions, &KorFieldConditionEditDialog::edit) },
		{ "interface", [&](int i) -> std::string & { return c.m_interfaces.at(i).m_name; },
			road(c.m_interfaces, &KorInterfaceEditDialog::edit) },
		{ "material reference", [&](int i) -> std::string & { return p.m_materials.m_materials.at(i).m_displayName; },
			road(p.m_materials.m_materials, &KorMaterialReferenceEditDialog::edit,
				&KORVINA::MaterialReference::m_displayName, "lineEditName") },
	};
	const QStringList around = { " %1", "%1 ", "  %1  ", "\t%1", "%1\t " };
	for (const Dialog & d : dialogs) {
		SCOPED_TRACE(d.m_what);
		const std::string first = d.m_name(0);
		const std::string second = d.m_name(1);
		ASSERT_NE(first, second);
		for (const QString & form : around) {
			// the first record's name with blanks, given to the second: refused, record untouched
			const QString taken = form.arg(QString::fromStdString(first));
			SCOPED_TRACE("typed '" + taken.toStdString() + "'");
			const Outcome refused = d.m_road(1, taken);
			EXPECT_FALSE(refused.m_accepted);
			const QString box = QString("'%1' exists already").arg(QString::fromStdString(first));
			EXPECT_TRUE(refused.m_boxes.size() == 1 && refused.m_boxes[0].contains(box))
				<< refused.m_boxes.join('|').toStdString();
			EXPECT_EQ(refused.m_stored, second);

			// the record's own name with blanks: taken, stored without them
			const Outcome own = d.m_road(1, form.arg(QString::fromStdString(second)));
			EXPECT_TRUE(own.m_accepted) << own.m_boxes.join('|').toStdString();
			EXPECT_EQ(own.m_stored, second);
		}
		// a name an older file holds with a blank is the same name
		d.m_name(0) = first + " ";
		const Outcome refused = d.m_road(1, QString::fromStdString(first));
		EXPECT_FALSE(refused.m_accepted);
		EXPECT_EQ(refused.m_boxes.size(), 1);
		d.m_name(0) = first;
		// blanks alone are no name
		const Outcome blank = d.m_road(1, " \t ");
		EXPECT_FALSE(blank.m_accepted);
		EXPECT_EQ(blank.m_boxes.size(), 1);
		EXPECT_EQ(blank.m_stored, second);
	}
}
