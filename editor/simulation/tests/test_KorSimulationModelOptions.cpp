#include <gtest/gtest.h>

#include <QGroupBox>

#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/LanguageHandler.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "KorProjectHandler.h"
#include "KorSaltModelOptionsDialog.h"
#include "KorSimulationModelOptions.h"
#include "KorVOCModelOptionsDialog.h"
#include "SimulationTestEnvironment.h"
#include "ui_KorSimulationModelOptions.h"

namespace {

using KORVINA::Init;

/*! A click on the check box of a checkable group. */
void click(QGroupBox * group) {
	group->setChecked(!group->isChecked());
	emit group->clicked(group->isChecked());
}

void type(QLineEdit * edit, const QString & text) {
	edit->setText(text);
	edit->setModified(true);	// as typing does
	emit edit->editingFinished();
}

/*! Wall1D ("BEHeat", start 2020 + 0 d, 365 d) open, and the page following it. */
class ModelOptionsTest : public ::testing::Test {
protected:
	void SetUp() override {
		m_objects.openWall1D(m_dir.path("project"));
	}
	KORVINA::Project & project() const { return m_objects.m_handler->project(); }
	Init & init() const { return project().m_init; }
	int commands() const { return m_app.m_undoStack.count(); }
	/*! Replaces the Init block as an undoable step would, and refreshes the page. */
	void setInit(const std::function<void(Init &)> & change) {
		change(init());
		m_objects.m_handler->setModified(KorProjectHandler::ProjectSettingsModified, nullptr);
	}

	KorvinaTest::ScratchDir				m_dir;
	SimulationTest::EditorObjects		m_objects;
	SimulationTest::TestAppInterface	m_app;
	KorSimulationModelOptions			m_page;
};


TEST_F(ModelOptionsTest, GroupsComposeTheBalanceEquationModule) {
	Ui::KorSimulationModelOptions * ui = m_page.ui();
	EXPECT_TRUE(ui->groupBoxBalanceEnergy->isChecked());
	EXPECT_TRUE(ui->widgetLambdaOptions->isEnabled());

	click(ui->groupBoxBalanceEnergy);
	EXPECT_EQ(init().m_balanceEquationModule, "BE");
	click(ui->groupBoxBalanceEnergy);
	click(ui->groupBoxBalanceMoisture);
	click(ui->groupBoxBalanceSalt);
	EXPECT_EQ(init().m_balanceEquationModule, "BEHeatMoistureSalt");
	EXPECT_FALSE(ui->widgetLambdaOptions->isEnabled());
	click(ui->groupBoxBalanceSalt);
	click(ui->groupBoxBalanceAir);
	ui->checkBoxUseAnisotropy->click();
	EXPECT_EQ(init().m_balanceEquationModule, "BEHeatAirMoistureAnisotropic");
	EXPECT_EQ(commands(), 7);
	EXPECT_EQ(m_app.m_undoStack.text(0), QString("Balance equation combination changed"));

	// the groups follow the words in the module text
	setInit([](Init & i) { i.m_balanceEquationModule = "BEHeatAirPollutant"; });
	EXPECT_TRUE(ui->groupBoxBalanceEnergy->isChecked());
	EXPECT_TRUE(ui->groupBoxBalanceAir->isChecked());
	EXPECT_TRUE(ui->groupBoxBalanceVOC->isChecked());
	EXPECT_FALSE(ui->groupBoxBalanceMoisture->isChecked());
	EXPECT_FALSE(ui->groupBoxBalanceSalt->isChecked());
	EXPECT_FALSE(ui->checkBoxUseAnisotropy->isChecked());
	EXPECT_EQ(commands(), 7);
}


TEST_F(ModelOptionsTest, ModelFlagsAreClearedWhenSwitchedOff) {
	setInit([](Init & i) { i.m_balanceEquationModule = "BEHeatMoisture"; });
	Ui::KorSimulationModelOptions * ui = m_page.ui();
	ASSERT_EQ(init().m_flags[Init::F_UseBouyancyLiquid].name, "UseBouyancyLiquid");	// set and false
	EXPECT_FALSE(ui->checkBoxMoistureFlowUseGravity->isChecked());

	ui->checkBoxMoistureFlowUseGravity->click();
	EXPECT_TRUE(init().m_flags[Init::F_UseBouyancyLiquid].state);
	ui->checkBoxMoistureFlowUseGravity->click();
	EXPECT_EQ(commands(), 2);
	EXPECT_TRUE(init().m_flags[Init::F_UseBouyancyLiquid].name.empty());
	EXPECT_FALSE(init().m_flags[Init::F_UseBouyancyLiquid].state);
	EXPECT_FALSE(ui->checkBoxMoistureFlowUseGravity->isChecked());
	EXPECT_EQ(m_app.m_undoStack.text(1), QString("Model parameter changed"));

	// clicking into the state the project has (box off, flag unset) pushes nothing
	ui->checkBoxMoistureFlowUseIce->setChecked(true);
	ui->checkBoxMoistureFlowUseIce->click();
	EXPECT_EQ(commands(), 2);
}


TEST_F(ModelOptionsTest, KirchhoffWarningUntilSuppressed) {
	setInit([](Init & i) {
		i.m_balanceEquationModule = "BEHeatMoisture";
		i.m_flags[Init::F_UseKirchhoffPotential] = ZEK::Flag();
	});
	QStringList shown;
	bool suppress = false;
	Panelo::Dialogs::hooks().informationWithCheckBox = [&](QWidget *, const QString & title, const QString & text,
		const QString &)
	{
		shown << title + "|" + text;
		return suppress;
	};
	QCheckBox * box = m_page.ui()->checkBoxUseKirchoffPotential;
	box->click();
	box->click();	// unchecking warns not
	suppress = true;
	box->click();
	box->click();
	box->click();
	const QString warning("Model warning|Do not use the Kirchhoff-potential when ice or salt model is enabled!");
	EXPECT_EQ(shown, QStringList({ warning, warning }));
	EXPECT_EQ(commands(), 5);
	EXPECT_EQ(init().m_flags[Init::F_UseKirchhoffPotential].name, "UseKirchhoffPotential");
}


TEST_F(ModelOptionsTest, InitialValuesAndThermalConductivity) {
	Ui::KorSimulationModelOptions * ui = m_page.ui();
	EXPECT_EQ(ui->lineEditInitialTemperature->text(), QString("20"));
	EXPECT_TRUE(ui->radioButtonLambdaDry->isChecked());

	type(ui->lineEditInitialTemperature, "-100");		// invalid
	EXPECT_EQ(commands(), 0);
	type(ui->lineEditInitialTemperature, "5");
	const ZEK::Parameter & t = init().m_defaultInitialCondition[Init::DIC_DefaultTemperature];
	EXPECT_EQ(t.name, "DefaultTemperature");
	EXPECT_EQ(t.IO_unit.name(), "C");
	EXPECT_DOUBLE_EQ(t.value, 278.15);

	type(ui->lineEditInitialRelativeHumidityT, "100");
	EXPECT_EQ(ui->lineEditInitialRelativeHumidity->text(), QString("100"));
	type(ui->lineEditInitialRelativeHumidityT, "0");	// invalid
	EXPECT_EQ(commands(), 2);

	ui->radioButtonLambdaDesign->click();
	EXPECT_EQ(init().m_lambdaSelection, Init::LS_LambdaDesign);
	EXPECT_EQ(m_app.m_undoStack.text(2), QString("Thermal transport setting changed"));
}


TEST_F(ModelOptionsTest, TimeFrame) {
	Ui::KorSimulationModelOptions * ui = m_page.ui();
	EXPECT_EQ(ui->lineEditStartDate->text(), QString("01.01.2020  0:00:00"));
	EXPECT_EQ(ui->lineEditEndDate->text(), QString("01.01.2021  0:00:00"));
	EXPECT_EQ(ui->lineEditDuration->text(), QString("365"));
	EXPECT_EQ(ui->comboBoxUnitDuration->currentText(), QString("d"));

	// a start in another year: the year and the offset within it
	type(ui->lineEditStartDate, "02.01.2010 06:00:00");
	EXPECT_EQ(commands(), 1);
	EXPECT_EQ(init().m_intpara[Init::IP_StartYear].value, 2010);
	const ZEK::Parameter & start = init().m_interval.m_para[KORVINA::Interval::IP_START];
	EXPECT_EQ(start.IO_unit.name(), "s");
	EXPECT_DOUBLE_EQ(start.value, 86400 + 6 * 3600);
	type(ui->lineEditStartDate, "02.01.2010 06:00:00");
	EXPECT_EQ(commands(), 1);
	EXPECT_EQ(m_app.m_undoStack.text(0), QString("Simulation start time changed"));

	// an end at or before the start: 0, marked invalid, nothing stored
	type(ui->lineEditEndDate, "02.01.2010 06:00:00");
	EXPECT_EQ(ui->lineEditDuration->text(), QString("0"));
	EXPECT_FALSE(ui->lineEditDuration->isValid());
	type(ui->lineEditEndDate, "01.01.2009 00:00:00");
	EXPECT_EQ(commands(), 1);

	// one day later, then the unit changed (the same duration in hours), then 365 days later
	type(ui->lineEditEndDate, "03.01.2010 06:00:00");
	EXPECT_EQ(commands(), 2);
	EXPECT_EQ(ui->lineEditDuration->text(), QString("1"));
	ui->comboBoxUnitDuration->setCurrentText("h");
	EXPECT_EQ(commands(), 3);
	EXPECT_EQ(ui->lineEditDuration->text(), QString("24"));
	type(ui->lineEditEndDate, "02.01.2011 06:00:00");
	EXPECT_EQ(commands(), 4);
	const ZEK::Parameter & duration = init().m_interval.m_para[KORVINA::Interval::IP_DURATION];
	EXPECT_DOUBLE_EQ(duration.value, 31536000);
	EXPECT_EQ(duration.IO_unit.name(), "h");
	EXPECT_TRUE(init().m_interval.m_para[KORVINA::Interval::IP_END].name.empty());
	EXPECT_EQ(ui->lineEditDuration->text(), QString("8760"));
	EXPECT_EQ(ui->lineEditEndDate->text(), QString("02.01.2011  6:00:00"));

	// finishing the duration unchanged pushes nothing
	emit ui->lineEditDuration->editingFinished();
	EXPECT_EQ(commands(), 4);
	EXPECT_EQ(m_app.m_undoStack.text(3), QString("Simulation time frame changed"));
}


// A start or an end that does not exist (31 February, 29 February, hour 24) is refused with its
// reason and never stored as the date it would be carried to ("31.02.2020" became 03.03.2020);
// the field keeps the text typed.
TEST_F(ModelOptionsTest, DatesThatDoNotExistAreNotStored) {
	Ui::KorSimulationModelOptions * ui = m_page.ui();
	for (QLineEdit * edit : { ui->lineEditStartDate, ui->lineEditEndDate }) {
		for (const char * text : { "31.02.2020 0:00:00", "29.02.2020 0:00:00", "31.04.2020 12:00:00",
								   "01.03.2020 24:00:01", "01.03.2020 0:60:00" })
		{
			SCOPED_TRACE(std::string(edit == ui->lineEditStartDate ? "start " : "end ") + text);
			edit->setText(text);
			EXPECT_FALSE(edit->hasAcceptableInput());
			EXPECT_TRUE(Panelo::LanguageHandler::refusedText(edit).contains(QString("\"%1\"").arg(text)))
				<< Panelo::LanguageHandler::refusedText(edit).toStdString();
			type(edit, text);
			EXPECT_EQ(commands(), 0);
			EXPECT_EQ(edit->text(), QString(text));
		}
	}
	EXPECT_EQ(init().m_intpara[Init::IP_StartYear].value, 2020);
	EXPECT_EQ(init().m_interval.m_para[KORVINA::Interval::IP_START].value, 0);
	// the last day of February is taken, and the reason goes
	type(ui->lineEditStartDate, "28.02.2020 00:00:00");
	EXPECT_EQ(commands(), 1);
	EXPECT_TRUE(Panelo::LanguageHandler::refusedText(ui->lineEditStartDate).isEmpty());
}


// A start typed into a time frame given by its end keeps the run's length, as an end typed does:
// the end becomes a duration, so no start after the end is stored (the solver refuses that
// interval), and an end before the start of an old project shows no negative duration.
TEST_F(ModelOptionsTest, StartTypedIntoAnIntervalWithAnEnd) {
	Ui::KorSimulationModelOptions * ui = m_page.ui();
	const KORVINA::Interval & iv = init().m_interval;
	struct Case { const char * typedStart; double endDays; const char * shownEnd; const char * shownDuration; };
	const Case cases[] = {
		{ "01.06.2020 00:00:00", 10, "11.06.2020  0:00:00", "10" },		// after the stored end
		{ "02.01.2020 00:00:00", 10, "12.01.2020  0:00:00", "10" },		// before it
		{ "01.01.2021 00:00:00", 365, "01.01.2022  0:00:00", "1" },		// the same offset in the next year
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.typedStart);
		setInit([&](Init & i) {
			i.m_intpara[Init::IP_StartYear].value = 2020;
			i.m_interval.m_para[KORVINA::Interval::IP_START] = ZEK::Parameter("Start", 0, "s");
			i.m_interval.m_para[KORVINA::Interval::IP_DURATION].clear();
			i.m_interval.m_para[KORVINA::Interval::IP_END] = ZEK::Parameter("End", c.endDays, "d");
		});
		const int before = m_app.m_undoStack.index();
		type(ui->lineEditStartDate, c.typedStart);
		EXPECT_EQ(m_app.m_undoStack.index(), before + 1);
		EXPECT_TRUE(iv.m_para[KORVINA::Interval::IP_END].name.empty());
		EXPECT_DOUBLE_EQ(iv.m_para[KORVINA::Interval::IP_DURATION].value, c.endDays * 86400);
		EXPECT_NO_THROW(init().checkParameters());
		EXPECT_EQ(ui->lineEditEndDate->text(), QString(c.shownEnd));
		EXPECT_EQ(ui->lineEditDuration->text(), QString(c.shownDuration));
		EXPECT_TRUE(ui->lineEditDuration->isValid());
		// undone, the end is back
		m_app.m_undoStack.undo();
		EXPECT_DOUBLE_EQ(iv.m_para[KORVINA::Interval::IP_END].value, c.endDays * 86400);
	}

	// an old project with its end before its start: no negative duration shown, marked
	setInit([](Init & i) {
		i.m_interval.m_para[KORVINA::Interval::IP_START] = ZEK::Parameter("Start", 20, "d");
		i.m_interval.m_para[KORVINA::Interval::IP_DURATION].clear();
		i.m_interval.m_para[KORVINA::Interval::IP_END] = ZEK::Parameter("End", 10, "d");
	});
	EXPECT_FALSE(ui->lineEditDuration->text().startsWith('-')) << ui->lineEditDuration->text().toStdString();
	EXPECT_FALSE(ui->lineEditDuration->isValid());
	EXPECT_EQ(ui->lineEditEndDate->text(), QString());
	// a start before its end mends it
	type(ui->lineEditStartDate, "02.01.2020 00:00:00");
	EXPECT_NO_THROW(init().checkParameters());
}


// A duration the run cannot end (1e308 a is infinite in seconds) or one below a second is
// refused in the unit it is typed in: the field turns red with the rule, nothing is stored.
TEST_F(ModelOptionsTest, DurationsTheRunCannotEndAreNotStored) {
	Ui::KorSimulationModelOptions * ui = m_page.ui();
	const ZEK::Parameter & stored = init().m_interval.m_para[KORVINA::Interval::IP_DURATION];
	struct Case { const char * unit; const char * text; bool accepted; double seconds; };
	const Case cases[] = {
		{ "a", "1e308", false, 0 },
		{ "a", "1001", false, 0 },
		{ "d", "1e308", false, 0 },
		{ "s", "1e20", false, 0 },
		{ "s", "0.5", false, 0 },
		{ "a", "1000", true, 1000 * 31536000.0 },
		{ "h", "2", true, 7200 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.unit) + " " + c.text);
		const int before = commands();
		const double storedBefore = stored.value;
		ui->comboBoxUnitDuration->setCurrentText(c.unit);
		type(ui->lineEditDuration, c.text);
		EXPECT_EQ(ui->lineEditDuration->isValid(), c.accepted);
		if (!c.accepted) {
			EXPECT_EQ(ui->lineEditDuration->toolTip(), QString("A duration from 1 s to 1000 a is required."));
			EXPECT_DOUBLE_EQ(stored.value, storedBefore);
			continue;
		}
		EXPECT_GT(commands(), before);
		EXPECT_DOUBLE_EQ(stored.value, c.seconds);
		EXPECT_EQ(stored.IO_unit.name(), c.unit);
	}
	// a stored duration beyond the rule (an old project) is shown, marked
	setInit([](Init & i) { i.m_interval.m_para[KORVINA::Interval::IP_DURATION] = ZEK::Parameter("Duration", 1e20, "s"); });
	EXPECT_EQ(ui->comboBoxUnitDuration->currentText(), QString("s"));
	EXPECT_FALSE(ui->lineEditDuration->isValid());
	EXPECT_EQ(ui->lineEditEndDate->text(), QString());
}


// a negative duration in every unit of the list, then every other unit chosen: never stored (a
// square-root unit squared -10 sqrt(h) into 100 h before), also not through the direct report
TEST_F(ModelOptionsTest, NegativeDurationsInEveryUnitAreNeverStored) {
	Ui::KorSimulationModelOptions * ui = m_page.ui();
	QComboBox * units = ui->comboBoxUnitDuration;
	int roots = 0;
	for (int u = 0; u < units->count(); ++u) {
		roots += units->itemText(u).startsWith("sqrt(");
		for (int target = 0; target < units->count(); ++target) {
			SCOPED_TRACE((units->itemText(u) + " -> " + units->itemText(target)).toStdString());
			units->setCurrentIndex(u);	// a shown valid duration may be stored in that unit
			const KORVINA::Interval before = init().m_interval;
			const int commandsBefore = commands();
			type(ui->lineEditDuration, "-10");
			emit ui->lineEditDuration->editingFinishedSuccessfully();
			units->setCurrentIndex(target);
			EXPECT_EQ(commands(), commandsBefore);
			EXPECT_TRUE(init().m_interval == before);
		}
	}
	EXPECT_EQ(roots, 2);
}


TEST_F(ModelOptionsTest, OutputSettings) {
	Ui::KorSimulationModelOptions * ui = m_page.ui();
	KORVINA::Outputs & outputs = project().m_outputs;
	outputs.m_para[KORVINA::Outputs::P_MaximumHygricRH].clear();
	m_objects.m_handler->setModified(KorProjectHandler::OutputsModified, nullptr);
	EXPECT_EQ(ui->lineEditOverHygRH->text(), QString("95"));
	EXPECT_EQ(ui->comboBoxOutputTimeUnit->currentText(), QString("h"));
	EXPECT_TRUE(ui->spinBoxOutputASCIIPrecision->isEnabled());
	EXPECT_EQ(commands(), 0);

	ui->checkBoxBinaryOutputs->click();
	EXPECT_EQ(outputs.m_binaryFormat.name, "BinaryFormat");
	EXPECT_TRUE(outputs.m_binaryFormat.state);
	EXPECT_FALSE(ui->spinBoxOutputASCIIPrecision->isEnabled());
	EXPECT_FALSE(ui->labelOutputASCIIPrecision->isEnabled());

	ui->comboBoxOutputTimeUnit->setCurrentText("d");
	EXPECT_EQ(outputs.m_timeUnit.name(), "d");
	type(ui->lineEditOverHygRH, "95");
	EXPECT_EQ(outputs.m_para[KORVINA::Outputs::P_MaximumHygricRH].name, "MaximumHygricRH");
	type(ui->lineEditOverHygRH, "95");
	ui->spinBoxOutputASCIIPrecision->setValue(7);
	emit ui->spinBoxOutputASCIIPrecision->editingFinished();
	EXPECT_EQ(outputs.m_intpara[KORVINA::Outputs::IP_AsciiPrecision].value, 7);
	EXPECT_EQ(commands(), 4);
	EXPECT_EQ(m_app.m_undoStack.text(3), QString("Output precision changed."));

	// a time unit that the combo does not offer: an error and "h" shown, the project unchanged
	KorvinaTest::MessageRecorder messages;
	outputs.m_timeUnit = ZEK::Unit("m");
	m_objects.m_handler->setModified(KorProjectHandler::OutputsModified, nullptr);
	EXPECT_EQ(messages.count(ZEK::MessageType::Error,
		"Invalid unit 'm' set as time unit for outputs, defaulting to 'h'."), 1);
	EXPECT_EQ(ui->comboBoxOutputTimeUnit->currentText(), QString("h"));
	EXPECT_EQ(outputs.m_timeUnit.name(), "m");
	EXPECT_EQ(commands(), 4);
}


TEST_F(ModelOptionsTest, ModelDialogsPushACommandWhenAcceptedWithAChange) {
	int result = QDialog::Rejected;
	Panelo::Dialogs::hooks().exec = [&](QDialog &) { return result; };
	setInit([](Init & i) { i.m_balanceEquationModule = "BEHeatMoisturePollutantSalt"; });

	m_page.ui()->pushButtonSaltOptions->click();
	m_page.ui()->pushButtonVOCOptions->click();
	EXPECT_EQ(commands(), 0);
	// an OK that changes nothing is no step
	result = QDialog::Accepted;
	m_page.ui()->pushButtonSaltOptions->click();
	KorSaltModelOptionsDialog * saltDialog = m_page.saltDialog();
	m_page.ui()->pushButtonSaltOptions->click();
	EXPECT_EQ(m_page.saltDialog(), saltDialog);
	EXPECT_EQ(commands(), 0);
	m_page.ui()->pushButtonVOCOptions->click();
	EXPECT_LE(commands(), 1);
	if (commands() == 1) {
		EXPECT_EQ(m_app.m_undoStack.text(0), QString("VOC parameter changed"));
	}
}

} // namespace
