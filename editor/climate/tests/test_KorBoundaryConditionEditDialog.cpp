/*
 * Drives one KorBoundaryConditionEditDialog through whole edit() runs on a project loaded from a
 * scratch copy. Each run calls the exec hook set in the fixture, which hands the dialog to the
 * answer a test has put in m_onEdit; a click on the schedule button re-enters the same hook and
 * ends in m_onSchedule. The answers act on the widgets as a user would, and the tests then compare
 * the record, the project's schedules, the undo texts and the recorded boxes. An answer has to be
 * set before edit() is called, or the hook reports a failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QUndoStack>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/Project.h>
#include <KORVINA/Schedule.h>
#include <Panelo/Dialogs.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "core/tests/EditorTestAppInterface.h"
#include "KorBoundaryConditionAbstractWidget.h"
#include "KorBoundaryConditionEditDialog.h"
#include "KorProjectHandler.h"
#include "KorScheduleEditDialog.h"

namespace fs = std::filesystem;
using KORVINA::BoundaryCond;

namespace {

// The combo box entry that stands for an empty schedule name in the record.
const char * const NO_SCHEDULE = "<no schedule/always enabled>";

/*! The example project (boundary conditions OutsideHeat and InsideHeat: heat conduction by
	exchange, with coefficient and temperature reference) with the schedules "Heating",
	"New schedule" and "New schedule [2]", and one dialog. The modal runs are answered by
	m_onEdit (the boundary-condition dialog) and m_onSchedule (the schedule editor opened from it). */
class KorBoundaryConditionEditDialogTest : public ::testing::Test {
protected:
	// The three schedules go straight into the project data and not through the undo stack, so
	// undoTexts() later lists just what the dialogs did. Their order matters: "Heating" is at
	// index 0, and the two "New schedule" names are taken when a new one is proposed.
	void SetUp() override {
		const fs::path file = fs::path(m_dir.str()) / "Wall1D.k6p";
		fs::copy_file(fs::path(KORVINA_SOURCE_DIR) / "examples/Wall1D/Wall1D.k6p", file);
		m_handler.loadProject(nullptr, QString::fromStdString(file.string()), true);
		ASSERT_TRUE(m_handler.isValid());
		for (const char * name : { "Heating", "New schedule", "New schedule [2]" }) {
			KORVINA::Schedule s;
			s.m_name = name;
			s.m_intervals.resize(1);
			s.m_intervals[0].m_para[KORVINA::Interval::IP_DURATION] = ZEK::Parameter("Duration", 30, "d");
			project().m_conditions.m_schedules.push_back(s);
		}
		Panelo::Dialogs::hooks().exec = [this](QDialog & d) {
			// The dialog object is used for several runs and would otherwise still carry the
			// result of the last one. An answer that neither accepts nor rejects thus counts as
			// cancelled.
			d.setResult(QDialog::Rejected);
			// Taken by reference, so the test's current function is called. The schedule editor is
			// told apart by its type; whatever else is run goes to m_onEdit.
			const std::function<void(QDialog &)> & answer =
				(dynamic_cast<KorScheduleEditDialog *>(&d) != nullptr) ? m_onSchedule : m_onEdit;
			// An empty function means that the test did not expect this dialog. Returning Rejected
			// lets the test go on to its other checks instead of calling an empty std::function,
			// which would throw.
			if (!answer) {
				ADD_FAILURE() << "unexpected dialog " << d.metaObject()->className();
				return static_cast<int>(QDialog::Rejected);
			}
			answer(d);
			return d.result();
		};
		// Title and text are joined with ": ", which is why the expected boxes below begin with
		// "Input error: ".
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes << title + ": " + text;
		};
	}

	KORVINA::Project & project() { return m_handler.project(); }
	// Returns a copy, so a test can change the record and pass it to edit() without touching the
	// condition stored in the project.
	BoundaryCond outsideHeat() { return project().m_conditions.m_boundaryConditions[0]; }

	// These accessors look the widgets up by object name in m_dlg, the boundary-condition dialog;
	// a name that is not found gives a null pointer. Widgets of the schedule editor have to be
	// looked up in the dialog passed to m_onSchedule, which has a "lineEditName" of its own.
	QComboBox * combo(const char * name) { return m_dlg.findChild<QComboBox *>(name); }
	QLineEdit * name() { return m_dlg.findChild<QLineEdit *>("lineEditName"); }
	QPushButton * scheduleButton() { return m_dlg.findChild<QPushButton *>("pushButtonEditSchedule"); }
	QStackedWidget * pages() { return m_dlg.findChild<QStackedWidget *>("stackedWidget"); }
	QString currentPageClass() { return pages()->currentWidget()->metaObject()->className(); }
	int currentKind() { return combo("comboBoxKind")->currentData().toInt(); }
	/*! Selects the kind item with that kind value as the user would. */
	void chooseKind(int kind) {
		const int item = combo("comboBoxKind")->findData(kind);
		ASSERT_GE(item, 0) << kind;
		combo("comboBoxKind")->setCurrentIndex(item);
	}
	/*! Presses OK; true when the dialog closed with Accepted. */
	bool pressOk() {
		// A refused accept() leaves the result at the Rejected set by the hook before the answer
		// ran. The return value is therefore meaningful within an answer as long as the dialog was
		// not accepted earlier in the same run.
		m_dlg.accept();
		return m_dlg.result() == QDialog::Accepted;
	}
	QStringList undoTexts() {
		QStringList t;
		for (int i = 0; i < m_app.m_undoStack.count(); ++i)
			t << m_app.m_undoStack.command(i)->text();
		return t;
	}

	// Members are destroyed in reverse order, so the dialog goes before the project handler and
	// the application interface, and the scratch directory goes last.
	KorvinaTest::ScratchDir				m_dir;
	EditorTest::TestAppInterface		m_app;
	KorProjectHandler					m_handler;
	KorBoundaryConditionEditDialog		m_dlg{ nullptr };
	std::function<void(QDialog &)>		m_onEdit;
	std::function<void(QDialog &)>		m_onSchedule;
	QStringList							m_boxes;
};

} // namespace


TEST_F(KorBoundaryConditionEditDialogTest, TypesKindsAndPages) {
	QComboBox * types = combo("comboBoxType");
	ASSERT_EQ(types->count(), 9);
	EXPECT_TRUE(types->itemText(0).endsWith(" [HeatConduction]")) << types->itemText(0).toStdString();
	EXPECT_TRUE(types->itemText(8).endsWith(" [SolutionContact]")) << types->itemText(8).toStdString();
	// Before the first edit() no record is loaded and the kind cannot be chosen.
	EXPECT_FALSE(combo("comboBoxKind")->isEnabled());
	EXPECT_EQ(m_dlg.windowTitle(), QString("Boundary condition"));

	const char * const pageClasses[] = { "KorBoundaryConditionWidgetHeatCond", "KorBoundaryConditionWidgetVapDiff",
		"KorBoundaryConditionWidgetWindDrivenRain", "KorBoundaryConditionWidgetShortWaveRadiation",
		"KorBoundaryConditionWidgetLongWaveRadiation", "KorBoundaryConditionWidgetWaterContact",
		"KorBoundaryConditionWidgetAirConvection", "KorBoundaryConditionWidgetVOCDiffusion",
		"KorBoundaryConditionWidgetSolutionContact", "KorBoundaryConditionWidgetHeatCondPipeModel",
		"KorBoundaryConditionWidgetWindDrivenRainASHRAE160" };
	ASSERT_EQ(pages()->count(), 11);
	for (int i = 0; i < 11; ++i)
		EXPECT_STREQ(pages()->widget(i)->metaObject()->className(), pageClasses[i]) << i;
	// The first nine pages follow the types, one each. Pages 9 and 10 serve a single kind of a
	// type: the pipe collector model of heat conduction and the ASHRAE 160 model of wind-driven
	// rain, while the other kinds checked here stay on the page of their type.
	EXPECT_EQ(m_dlg.widgetFor(BoundaryCond::BT_HeatConduction, BoundaryCond::BK_PipeCollectorModel), pages()->widget(9));
	EXPECT_EQ(m_dlg.widgetFor(BoundaryCond::BT_HeatConduction, BoundaryCond::BK_ImposedFlux), pages()->widget(0));
	EXPECT_EQ(m_dlg.widgetFor(BoundaryCond::BT_WindDrivenRain, BoundaryCond::BK_ASHRAE160RainModel), pages()->widget(10));
	EXPECT_EQ(m_dlg.widgetFor(BoundaryCond::BT_WindDrivenRain, BoundaryCond::BK_StandardRainModel), pages()->widget(2));

	// the kinds each type offers, in combo box order
	struct Case { int type; std::vector<int> kinds; };
	// The numbers are the kind values held as item data. The order is part of the check: water
	// contact lists 1 before 0, so sorting the items by value would fail.
	const Case cases[] = {
		{ BoundaryCond::BT_HeatConduction, { 0, 1, 2, 3, 4 } }, { BoundaryCond::BT_VaporDiffusion, { 2, 3 } },
		{ BoundaryCond::BT_WindDrivenRain, { 1, 5, 6 } }, { BoundaryCond::BT_ShortWaveRadiation, { 1, 7 } },
		{ BoundaryCond::BT_LongWaveRadiation, { 1, 8 } }, { BoundaryCond::BT_WaterContact, { 1, 0, 9 } },
		{ BoundaryCond::BT_AirConvection, { 2 } }, { BoundaryCond::BT_VOCDiffusion, { 2 } },
		{ BoundaryCond::BT_SolutionContact, { 1, 0, 9 } },
	};
	m_onEdit = [&](QDialog &) {
		for (const Case & c : cases) {
			types->setCurrentIndex(c.type);
			std::vector<int> kinds;
			for (int i = 0; i < combo("comboBoxKind")->count(); ++i)
				kinds.push_back(combo("comboBoxKind")->itemData(i).toInt());
			EXPECT_EQ(kinds, c.kinds) << c.type;
		}
		// The loop ends on the solution contact type, whose first kind is 1, so this checks the
		// text of that item.
		EXPECT_TRUE(combo("comboBoxKind")->itemText(0).endsWith(" [ImposedFlux]"));
	};
	BoundaryCond bc = outsideHeat();
	// The answer closes nothing, so the run counts as cancelled.
	EXPECT_FALSE(m_dlg.edit(bc, 0));
}


TEST_F(KorBoundaryConditionEditDialogTest, DefaultRecordOpensWithTheRememberedKind) {
	int shownKind = -1;
	int shownType = -1;
	m_onEdit = [&](QDialog &) {
		shownType = combo("comboBoxType")->currentIndex();
		shownKind = currentKind();
		EXPECT_TRUE(combo("comboBoxKind")->isEnabled());
		EXPECT_EQ(pages()->currentWidget(), m_dlg.widgetFor(shownType, shownKind));
	};
	BoundaryCond fresh;
	// A default record has NUM_BT and NUM_BK, which are no real choices; the dialog shows heat
	// conduction by exchange in their place.
	EXPECT_FALSE(m_dlg.edit(fresh, -1));
	EXPECT_EQ(shownType, BoundaryCond::BT_HeatConduction);
	EXPECT_EQ(shownKind, BoundaryCond::BK_Exchange);

	// a record's kind becomes the remembered kind of its type; a fresh record's unset kind does not
	BoundaryCond pipe = outsideHeat();
	pipe.m_kind = BoundaryCond::BK_PipeCollectorModel;
	EXPECT_FALSE(m_dlg.edit(pipe, 0));
	// The widgets keep their state after edit() returns, so the page of the last run can still be
	// read.
	EXPECT_EQ(currentPageClass(), QString("KorBoundaryConditionWidgetHeatCondPipeModel"));
	EXPECT_FALSE(m_dlg.edit(fresh, -1));
	EXPECT_EQ(shownKind, BoundaryCond::BK_PipeCollectorModel);
	// Run a second time to show that opening a record without a kind did not overwrite the
	// remembered one.
	EXPECT_FALSE(m_dlg.edit(fresh, -1));
	EXPECT_EQ(shownKind, BoundaryCond::BK_PipeCollectorModel);
	EXPECT_EQ(fresh.m_type, BoundaryCond::NUM_BT);		// cancelled: untouched
	EXPECT_EQ(fresh.m_kind, BoundaryCond::NUM_BK);
}


TEST_F(KorBoundaryConditionEditDialogTest, KindNotOfferedIsShownAsItselfAndKept) {
	BoundaryCond bc = outsideHeat();
	bc.m_type = BoundaryCond::BT_VaporDiffusion;
	bc.m_kind = BoundaryCond::BK_PipeCollectorModel;
	m_onEdit = [&](QDialog & d) {
		// Vapor diffusion offers two kinds, and the record's own kind is added as a third item.
		// Dropping it would change the record merely by opening and accepting it.
		EXPECT_EQ(combo("comboBoxKind")->count(), 3);
		EXPECT_EQ(currentKind(), BoundaryCond::BK_PipeCollectorModel);
		// The pipe model page belongs to heat conduction, so the kind alone does not select it.
		EXPECT_EQ(currentPageClass(), QString("KorBoundaryConditionWidgetVapDiff"));
		// another type does not get the kind, and it is back when the type is chosen again
		combo("comboBoxType")->setCurrentIndex(BoundaryCond::BT_HeatConduction);
		// Five is the plain count for heat conduction: no item was added for the record's kind.
		EXPECT_EQ(combo("comboBoxKind")->count(), 5);
		combo("comboBoxType")->setCurrentIndex(BoundaryCond::BT_VaporDiffusion);
		EXPECT_EQ(currentKind(), BoundaryCond::BK_PipeCollectorModel);
		// Sets the result directly instead of going through accept().
		d.done(QDialog::Accepted);
	};
	EXPECT_TRUE(m_dlg.edit(bc, 0));
	EXPECT_EQ(bc.m_type, BoundaryCond::BT_VaporDiffusion);
	EXPECT_EQ(bc.m_kind, BoundaryCond::BK_PipeCollectorModel);
}


TEST_F(KorBoundaryConditionEditDialogTest, SwitchingTypeAndBackRestoresTheKind) {
	m_onEdit = [&](QDialog &) {
		chooseKind(BoundaryCond::BK_ImposedFlux);
		combo("comboBoxType")->setCurrentIndex(BoundaryCond::BT_WindDrivenRain);
		// Wind-driven rain offers imposed flux too, even as its first item, yet the kind chosen
		// for heat conduction is not carried over. Each type has its own remembered kind, and this
		// one starts with the standard rain model.
		EXPECT_EQ(currentKind(), BoundaryCond::BK_StandardRainModel);
		EXPECT_EQ(currentPageClass(), QString("KorBoundaryConditionWidgetWindDrivenRain"));
		chooseKind(BoundaryCond::BK_ASHRAE160RainModel);
		EXPECT_EQ(currentPageClass(), QString("KorBoundaryConditionWidgetWindDrivenRainASHRAE160"));
		combo("comboBoxType")->setCurrentIndex(BoundaryCond::BT_HeatConduction);
		EXPECT_EQ(currentKind(), BoundaryCond::BK_ImposedFlux);
		EXPECT_EQ(currentPageClass(), QString("KorBoundaryConditionWidgetHeatCond"));
		combo("comboBoxType")->setCurrentIndex(BoundaryCond::BT_WindDrivenRain);
		EXPECT_EQ(currentKind(), BoundaryCond::BK_ASHRAE160RainModel);
		EXPECT_EQ(currentPageClass(), QString("KorBoundaryConditionWidgetWindDrivenRainASHRAE160"));
	};
	BoundaryCond bc = outsideHeat();
	EXPECT_FALSE(m_dlg.edit(bc, 0));
	// the dialog keeps what was chosen for the next record
	m_onEdit = [&](QDialog &) {
		// The memory belongs to the dialog and not to the record: it outlives the cancelled run
		// above, and bc itself never had a rain kind.
		combo("comboBoxType")->setCurrentIndex(BoundaryCond::BT_WindDrivenRain);
		EXPECT_EQ(currentKind(), BoundaryCond::BK_ASHRAE160RainModel);
	};
	EXPECT_FALSE(m_dlg.edit(bc, 0));
}


TEST_F(KorBoundaryConditionEditDialogTest, NamesAreCheckedUntrimmedAgainstTheOtherConditions) {
	BoundaryCond spare = outsideHeat();
	// Stored with a trailing blank, so both "Spare" and "Spare " typed by the user have to be
	// recognized as this name. The box quotes it without the blank in either case.
	spare.m_name = "Spare ";
	project().m_conditions.m_boundaryConditions.push_back(spare);
	// The index is the position of the edited record among the project's conditions, and -1 stands
	// for a new one. It decides which name is exempt: "OutsideHeat" passes at index 0, where it is
	// the record's own, and is refused at -1. A null box means that the name is accepted.
	struct Case { int index; const char * name; const char * box; };
	const Case cases[] = {
		{ 0, "", "Input error: Please enter an ID name!" },
		{ 0, "InsideHeat", "Input error: The ID name 'InsideHeat' exists already. Please select a different ID name!" },
		{ -1, "OutsideHeat", "Input error: The ID name 'OutsideHeat' exists already. Please select a different ID name!" },
		{ 0, "Spare ", "Input error: The ID name 'Spare' exists already. Please select a different ID name!" },
		{ 0, "Spare", "Input error: The ID name 'Spare' exists already. Please select a different ID name!" },
		{ 0, "OutsideHeat", nullptr },			// its own name
		{ 0, " OutsideHeat\t", nullptr },		// taken without the blanks around it
		{ -1, "insideheat", nullptr },
		{ 0, "   ", "Input error: Please enter an ID name!" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string("'") + c.name + "' at " + std::to_string(c.index));
		m_boxes.clear();
		// Each case starts from a fresh copy, so a name accepted in one case does not become the
		// old name of the next.
		BoundaryCond bc = outsideHeat();
		m_onEdit = [&](QDialog &) {
			name()->setText(c.name);
			pressOk();
		};
		EXPECT_EQ(m_dlg.edit(bc, c.index), c.box == nullptr);
		EXPECT_EQ(m_boxes, c.box == nullptr ? QStringList() : QStringList({ c.box }));
		// A refused name leaves the record with its old one; an accepted name arrives trimmed, so
		// " OutsideHeat\t" becomes "OutsideHeat". The comparison with other names respects case,
		// which is why "insideheat" goes through.
		EXPECT_EQ(QString::fromStdString(bc.m_name), c.box == nullptr ? QString(c.name).trimmed() : QString("OutsideHeat"));
	}
}


TEST_F(KorBoundaryConditionEditDialogTest, UnknownScheduleIsRefusedThenCreatedWithThatName) {
	BoundaryCond bc = outsideHeat();
	QString proposed;
	// Takes the proposed name as it is and accepts, so the new schedule bears the name typed in
	// the boundary-condition dialog.
	m_onSchedule = [&](QDialog & d) {
		proposed = d.findChild<QLineEdit *>("lineEditName")->text();
		d.accept();
	};
	m_onEdit = [&](QDialog & d) {
		// The dialog has to be shown and active for the focus check below.
		d.show();
		QApplication::setActiveWindow(&d);
		EXPECT_EQ(combo("comboBoxSchedule")->currentText(), QString(NO_SCHEDULE));
		EXPECT_EQ(scheduleButton()->text(), QString("Create new..."));
		combo("comboBoxSchedule")->setEditText("Heating");
		EXPECT_EQ(scheduleButton()->text(), QString("Edit..."));
		// The button follows each change of the text: an existing name offers editing, an unknown
		// one creation. The blanks are dropped in the message and in the proposed name.
		combo("comboBoxSchedule")->setEditText(" Nightly ");
		EXPECT_EQ(scheduleButton()->text(), QString("Create new..."));
		// Puts the focus elsewhere first, so finding it at the schedule combo box proves that the
		// refusal moved it there.
		name()->setFocus();
		EXPECT_FALSE(pressOk());
		EXPECT_EQ(m_boxes, QStringList({ "Input error: There is no schedule with the ID name 'Nightly' defined." }));
		// Either widget will do, since an editable combo box and its line edit share the focus.
		QWidget * focus = QApplication::focusWidget();
		EXPECT_TRUE(focus == combo("comboBoxSchedule") || focus == combo("comboBoxSchedule")->lineEdit());

		// click() runs the schedule editor through the hook before it returns, so proposed is
		// already filled on the next line.
		scheduleButton()->click();
		EXPECT_EQ(proposed, QString("Nightly"));
		EXPECT_EQ(combo("comboBoxSchedule")->currentText(), QString("Nightly"));
		EXPECT_EQ(scheduleButton()->text(), QString("Edit..."));
		// The same dialog run goes on after the refusal, and the name now belongs to a schedule.
		EXPECT_TRUE(pressOk());
		d.hide();
	};
	EXPECT_TRUE(m_dlg.edit(bc, 0));
	EXPECT_EQ(bc.m_scheduleName, "Nightly");
	EXPECT_EQ(undoTexts(), QStringList({ "Created schedule 'Nightly'" }));
	EXPECT_EQ(project().m_conditions.m_schedules.back().m_name, "Nightly");
}


TEST_F(KorBoundaryConditionEditDialogTest, SchedulesMadeOrChangedFromTheDialogStayWhenItIsCancelled) {
	BoundaryCond bc = outsideHeat();
	bc.m_scheduleName = "Heating";
	QStringList proposed;
	m_onSchedule = [&](QDialog & d) {
		QLineEdit * scheduleName = d.findChild<QLineEdit *>("lineEditName");
		proposed << scheduleName->text();
		// Renames just the existing schedule; the new one opened later is accepted under its
		// proposed name.
		if (scheduleName->text() == "Heating")
			scheduleName->setText("Heating 2");
		d.accept();
	};
	m_onEdit = [&](QDialog & d) {
		EXPECT_EQ(combo("comboBoxSchedule")->currentText(), QString("Heating"));
		EXPECT_EQ(scheduleButton()->text(), QString("Edit..."));
		scheduleButton()->click();			// edits the existing schedule
		EXPECT_EQ(combo("comboBoxSchedule")->currentText(), QString("Heating 2"));
		// Index 0 is the entry for no schedule, so there is nothing to edit and the button offers
		// to create one.
		combo("comboBoxSchedule")->setCurrentIndex(0);
		EXPECT_EQ(scheduleButton()->text(), QString("Create new..."));
		scheduleButton()->click();			// a new one, named by the unique-name rule
		// "New schedule" and "New schedule [2]" are taken, so the next free number is 3.
		EXPECT_EQ(combo("comboBoxSchedule")->currentText(), QString("New schedule [3]"));
		d.reject();
	};
	EXPECT_FALSE(m_dlg.edit(bc, 0));
	EXPECT_EQ(proposed, QStringList({ "Heating", "New schedule [3]" }));
	// Both changes went onto the undo stack when the schedule editor was accepted; rejecting the
	// outer dialog does not take them back.
	EXPECT_EQ(undoTexts(), QStringList({ "Modified schedule", "Created schedule 'New schedule [3]'" }));
	// Three schedules from the fixture plus the new one. The rename changed the entry at index 0
	// in place.
	ASSERT_EQ(project().m_conditions.m_schedules.size(), 4u);
	EXPECT_EQ(project().m_conditions.m_schedules[0].m_name, "Heating 2");
	EXPECT_EQ(bc.m_scheduleName, "Heating");			// the record is untouched

	// without schedules the proposal is the plain text
	project().m_conditions.m_schedules.clear();
	// The renamed and now removed schedule must not be looked up in the second run.
	bc.m_scheduleName.clear();
	proposed.clear();
	m_onEdit = [&](QDialog & d) {
		scheduleButton()->click();
		d.reject();
	};
	EXPECT_FALSE(m_dlg.edit(bc, 0));
	EXPECT_EQ(proposed, QStringList({ "New schedule" }));
}


TEST_F(KorBoundaryConditionEditDialogTest, AcceptedRecordKeepsWhatThePageDoesNotShow) {
	BoundaryCond bc = outsideHeat();
	// The next three values have no input on the heat-conduction page. They would be lost if the
	// dialog built a new record instead of changing the one it was given.
	bc.m_para[BoundaryCond::BP_SDValue] = ZEK::Parameter("SDValue", 2, "m");
	bc.m_otherInterfaceReference = "Inside";
	bc.m_contactConditionName = "Foil";
	bc.m_scheduleName = "Heating";
	m_onEdit = [&](QDialog &) {
		name()->setText("Outer surface");
		EXPECT_TRUE(pressOk());
	};
	EXPECT_TRUE(m_dlg.edit(bc, 0));
	EXPECT_EQ(bc.m_name, "Outer surface");
	EXPECT_EQ(bc.m_type, BoundaryCond::BT_HeatConduction);
	EXPECT_EQ(bc.m_kind, BoundaryCond::BK_Exchange);
	EXPECT_EQ(bc.m_scheduleName, "Heating");
	// what the heat-conduction page has no input for stays as read
	EXPECT_EQ(bc.m_para[BoundaryCond::BP_SDValue].toString(false), "SDValue = 2 m");
	EXPECT_EQ(bc.m_otherInterfaceReference, "Inside");
	EXPECT_EQ(bc.m_contactConditionName, "Foil");

	m_onEdit = [&](QDialog &) {
		// The entry for no schedule is recognized with blanks before it as well, and it is stored
		// as an empty name rather than as its text.
		combo("comboBoxSchedule")->setEditText(QString("  ") + NO_SCHEDULE);
		EXPECT_TRUE(pressOk());
	};
	// This run starts from the record accepted above, which still names "Heating", so the empty
	// name comes from the edit.
	EXPECT_TRUE(m_dlg.edit(bc, 0));
	EXPECT_EQ(bc.m_scheduleName, "");
	EXPECT_TRUE(m_boxes.isEmpty());
}


TEST_F(KorBoundaryConditionEditDialogTest, TypedScheduleNameKeepsItsCaseOnLeavingTheField) {
	// a name that differs from a schedule only in case is not taken for that schedule
	BoundaryCond bc = outsideHeat();
	QString left;
	m_onEdit = [&](QDialog & d) {
		d.show();
		QApplication::setActiveWindow(&d);
		QLineEdit * typed = combo("comboBoxSchedule")->lineEdit();
		typed->setFocus();
		// The typed keys then replace the entry for no schedule instead of being added to it.
		typed->selectAll();
		// Real key events are needed: completion in an editable combo box acts on typing and on
		// leaving the field and ignores case by default, so it could turn "heating" into
		// "Heating". setEditText() would not go through the typing.
		QTest::keyClicks(typed, "heating");
		QTest::keyClick(typed, Qt::Key_Tab);
		// Read before OK is pressed, so it shows what leaving the field did to the text.
		left = combo("comboBoxSchedule")->currentText();
		EXPECT_FALSE(pressOk());
		d.hide();
	};
	EXPECT_FALSE(m_dlg.edit(bc, 0));
	EXPECT_EQ(left, QString("heating"));
	EXPECT_EQ(m_boxes, QStringList({ "Input error: There is no schedule with the ID name 'heating' defined." }));
	EXPECT_TRUE(bc.m_scheduleName.empty());
}
