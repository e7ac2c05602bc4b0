/*
 * Drives the field condition editor through its widgets and checks what reaches the record, the
 * project and the undo stack. run() stores a callback and calls edit(); the fixture's hook then
 * runs the callback in place of the modal loop, and pressOk() inside it triggers the checks of the
 * form. The record is taken over on acceptance and left alone on cancel, whereas schedules made or
 * changed from within the dialog go to the project at once. Boxes are cleared at the start of
 * pressOk(), so they can still be read after run() has returned.
 */
#include "test_KorFieldConditionFixture.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QUrl>

#include <KorvinaTest/MessageRecorder.h>

#include "KorSettings.h"

using KORVINA::ClimateCond;
using KORVINA::FieldCond;

namespace {

// The schedule box shows this text for a record without a schedule; choosing it stores an empty
// name.
const char * const NO_SCHEDULE = "<no schedule/always enabled>";

/*! Records the addresses handed to the desktop services. */
class UrlRecorder : public QObject {
	Q_OBJECT
public slots:
	// QDesktopServices calls the handler by its name, so this must remain a slot called "open"
	// that takes a QUrl.
	void open(const QUrl & url) { m_urls << url; }
public:
	QList<QUrl> m_urls;
};

} // namespace


TEST_F(KorFieldConditionTest, FormListsTheTypesInOrder) {
	QComboBox * types = combo("comboBoxType");
	// The order matters beyond the display: other tests use the FieldCond type values directly as
	// indexes into this box and into the page stack, which has one page per entry.
	ASSERT_EQ(types->count(), 11);
	EXPECT_TRUE(types->itemText(0).endsWith(" [EnergySource]")) << types->itemText(0).toStdString();
	EXPECT_TRUE(types->itemText(5).endsWith(" [GroundWaterFlow]")) << types->itemText(5).toStdString();
	EXPECT_TRUE(types->itemText(10).endsWith(" [VolumeAbsorption]")) << types->itemText(10).toStdString();
	EXPECT_EQ(m_dlg.windowTitle(), QString("Field condition"));
	EXPECT_EQ(child<QStackedWidget>("stackedWidget")->count(), 11);
}


TEST_F(KorFieldConditionTest, NewRecordOpensOnEnergySource) {
	FieldCond fc;		// type unset
	// a page other than the first was shown last time
	FieldCond other = record(FieldCond::FT_HeatExchanger, "X");
	// This run is cancelled, but it leaves the shared dialog on the heat exchanger page. The next
	// run must go back to page 0 by itself, since an unset type selects no page.
	run(other, -1, [] {});
	run(fc, -1, [&] {
		EXPECT_EQ(combo("comboBoxType")->currentIndex(), 0);
		EXPECT_EQ(currentPage(), 0);
		EXPECT_EQ(combo("comboBoxSchedule")->currentText(), QString(NO_SCHEDULE));
	});
}


// The project holds "Heater" at index 0 and "A" at index 1. The index given to run() is the record
// being edited, whose own name is no duplicate; -1 stands for a new record, which is compared with
// all names. Blanks around the typed name are removed before the comparison: " A\t" becomes "A",
// which is refused at index 0 and accepted at index 1.
TEST_F(KorFieldConditionTest, NameChecks) {
	struct Case { const char * name; int index; const char * box; };
	const Case cases[] = {
		{ "", -1, "Input error: Please enter an ID name!" },
		{ "Heater", -1, "Input error: The ID name 'Heater' exists already. Please select a different ID name!" },
		{ "Heater", 1, "Input error: The ID name 'Heater' exists already. Please select a different ID name!" },
		{ "Heater", 0, nullptr },		// the own name
		{ "A ", -1, "Input error: The ID name 'A' exists already. Please select a different ID name!" },
		{ " A", 0, "Input error: The ID name 'A' exists already. Please select a different ID name!" },
		{ " A\t", 1, nullptr },			// the own name, taken without the blanks around it
		{ "B ", -1, nullptr },
		{ " Heater\t", -1, "Input error: The ID name 'Heater' exists already. Please select a different ID name!" },
		{ "   ", -1, "Input error: Please enter an ID name!" },
	};
	for (const Case & c : cases) {
		FieldCond fc = record(FieldCond::FT_EnergySource, "Heater", { { ClimateCond::CT_EnergySource, "10 J/m3s" } });
		const bool accepted = run(fc, c.index, [&] {
			type("lineEditName", c.name);
			pressOk();
		});
		// A case without a box text is one that must be accepted, and the name is then stored
		// without its outer blanks.
		if (c.box == nullptr) {
			EXPECT_TRUE(accepted) << c.name << " " << m_boxes.join('|').toStdString();
			EXPECT_EQ(QString::fromStdString(fc.m_name), QString(c.name).trimmed());
		}
		else {
			EXPECT_FALSE(accepted) << c.name;
			EXPECT_EQ(m_boxes, QStringList({ c.box })) << c.name;
			EXPECT_EQ(fc.m_name, "Heater") << "untouched on cancel";
		}
	}

	// a name stored with blanks (an older file) is the same name; the message shows it without them
	project().m_conditions.m_fieldConditions[1].m_name = " A ";
	FieldCond fc = record(FieldCond::FT_EnergySource, "x", { { ClimateCond::CT_EnergySource, "10 J/m3s" } });
	run(fc, -1, [&] {
		type("lineEditName", " A ");
		EXPECT_FALSE(pressOk());
		EXPECT_EQ(m_boxes, QStringList({ "Input error: The ID name 'A' exists already. Please select a different ID name!" }));
	});
}


TEST_F(KorFieldConditionTest, ScheduleNames) {
	struct Case { const char * typed; bool ok; const char * stored; const char * button; };
	// The button offers to edit when the typed text, without outer blanks, names a schedule of the
	// project, and to create one otherwise. Case counts: "night" does not find "Night", so the
	// button offers creation and OK is refused.
	const Case cases[] = {
		{ " Night ", true, "Night", "Edit..." },
		{ "Day", true, "Day", "Edit..." },
		{ NO_SCHEDULE, true, "", "Create new..." },
		{ "night", false, nullptr, "Create new..." },
	};
	for (const Case & c : cases) {
		FieldCond fc = record(FieldCond::FT_EnergySource, "New", { { ClimateCond::CT_EnergySource, "10 J/m3s" } });
		// A name unlike any expected result, so a schedule name that was not written back would
		// show up.
		fc.m_scheduleName = "Old";
		const bool accepted = run(fc, -1, [&] {
			EXPECT_EQ(combo("comboBoxSchedule")->currentText(), QString("Old"));		// shown though not in the project
			combo("comboBoxSchedule")->setEditText(c.typed);
			EXPECT_EQ(child<QPushButton>("pushButtonEditSchedule")->text(), QString(c.button)) << c.typed;
			pressOk();
		});
		EXPECT_EQ(accepted, c.ok) << c.typed;
		if (c.ok)
			EXPECT_EQ(fc.m_scheduleName, c.stored);
		else
			EXPECT_EQ(m_boxes, QStringList({ "Input error: There is no schedule with the ID name 'night' defined." }));
	}
}


TEST_F(KorFieldConditionTest, TypeChangeDropsTheOldTypeButKeepsWhatNoPageShows) {
	FieldCond fc = record(FieldCond::FT_EnergySource, "Heater",
		{ { ClimateCond::CT_EnergySource, "10 J/m3s" }, { ClimateCond::CT_Temperature, "20 C" } });
	// The flag is set to false on purpose: it has a name and so counts as present, although its
	// value equals that of an absent flag.
	setFlag(fc, FieldCond::FF_UseSource, false);
	setPara(fc, FieldCond::FP_LimitT, 25, "C");
	setPara(fc, FieldCond::FP_LimitDeltaT, 2, "K");
	fc.m_sensorOutputReference = "SurfaceTemperatureInside";
	// From here to the heating/cooling value come entries that must survive the type change,
	// unlike the limits, the sensor reference and the climate references.
	setPara(fc, FieldCond::FP_AirPressure, 101325, "Pa");
	setPara(fc, FieldCond::FP_GasConvectionGastype, 1, "-");
	setPara(fc, FieldCond::FP_GasConvectionProportion, 20, "%");
	setPara(fc, FieldCond::FP_GasConvectionInclination, 45, "Deg");
	fc.m_intPara[FieldCond::FI_HeatingCooling].set("HeatingCooling", 1);
	fc.m_additionalCCReferences[FieldCond::AC_AmbientTemperature] = "5 C";

	ASSERT_TRUE(run(fc, 0, [&] {
		// Selecting the entry also switches the page, because box and stack share the numbering of
		// the types.
		combo("comboBoxType")->setCurrentIndex(FieldCond::FT_WaterConvection);
		EXPECT_EQ(currentPage(), FieldCond::FT_WaterConvection);
		EXPECT_TRUE(pressOk()) << m_boxes.join('|').toStdString();
	}));
	EXPECT_EQ(fc.m_type, FieldCond::FT_WaterConvection);
	for (int p = 0; p < FieldCond::NUM_FP; ++p) {
		// Damping and physical height are not set by this test, so accepting the water convection
		// type must supply them. The other four were set above and must be kept. Everything else,
		// such as the two limits, must be gone.
		const bool kept = p == FieldCond::FP_Damping || p == FieldCond::FP_PhysicalHeight
			|| p == FieldCond::FP_AirPressure || p == FieldCond::FP_GasConvectionGastype
			|| p == FieldCond::FP_GasConvectionProportion || p == FieldCond::FP_GasConvectionInclination;
		EXPECT_EQ(fc.paraSet(static_cast<FieldCond::para_t>(p)), kept) << p;
	}
	EXPECT_DOUBLE_EQ(fc.m_para[FieldCond::FP_AirPressure].get_value(ZEK::Unit("Pa")), 101325);
	EXPECT_DOUBLE_EQ(fc.m_para[FieldCond::FP_GasConvectionInclination].get_value(ZEK::Unit("Deg")), 45);
	EXPECT_EQ(fc.m_intPara[FieldCond::FI_HeatingCooling].value, 1);
	// No flow direction was given, and the new type must not add one.
	EXPECT_TRUE(fc.m_intPara[FieldCond::FI_FlowDirection].name.empty());
	// The name tells whether a flag is present; checking the value would miss the false flag set
	// above.
	for (int f = 0; f < FieldCond::NUM_FF; ++f)
		EXPECT_TRUE(fc.m_flag[f].name.empty()) << f;
	for (int c = 0; c < ClimateCond::NUM_CT; ++c)
		EXPECT_TRUE(fc.m_ccReferences[c].empty()) << c;
	EXPECT_TRUE(fc.m_additionalCCReferences[FieldCond::AC_AmbientTemperature].empty());
	EXPECT_TRUE(fc.m_sensorOutputReference.empty());
}


TEST_F(KorFieldConditionTest, CancelLeavesTheRecordAndCreatedScheduleStays) {
	FieldCond fc = record(FieldCond::FT_EnergySource, "Heater", { { ClimateCond::CT_EnergySource, "10 J/m3s" } });
	// A copy taken before the run, as edit() works on a reference to the record.
	const FieldCond before = fc;
	// The fixture's hook hands schedule dialogs to this function and reports a failure if it is
	// empty, so it must be set before the button is clicked. Accepting at once keeps the proposed
	// name.
	m_onSchedule = [](QDialog & d) { d.accept(); };
	EXPECT_FALSE(run(fc, 0, [&] {
		type("lineEditName", "Changed");
		combo("comboBoxType")->setCurrentIndex(FieldCond::FT_HeatExchanger);
		child<QPushButton>("pushButtonEditSchedule")->click();
		EXPECT_EQ(combo("comboBoxSchedule")->currentText(), QString("New schedule"));
		EXPECT_EQ(child<QPushButton>("pushButtonEditSchedule")->text(), QString("Edit..."));
		m_dlg.reject();
	}));
	EXPECT_EQ(fc.m_name, before.m_name);
	EXPECT_EQ(fc.m_type, before.m_type);
	EXPECT_EQ(fc.m_ccReferences[ClimateCond::CT_EnergySource], "10 J/m3s");
	// "Night" and "Day" come from the fixture, so the created schedule is the third, at index 2.
	// Cancelling the outer dialog does not take it back; it has its own entry on the undo stack.
	ASSERT_EQ(project().m_conditions.m_schedules.size(), 3u);
	EXPECT_EQ(project().m_conditions.m_schedules[2].m_name, "New schedule");
	ASSERT_EQ(m_app.m_undoStack.count(), 1);
	EXPECT_EQ(m_app.m_undoStack.command(0)->text(), QString("Created schedule 'New schedule'"));
}


TEST_F(KorFieldConditionTest, HelpOnlyForTheConvectiveSource) {
	m_settings->m_urlTable[KorSettings::URLHelper_LeakageSource] = { "https://help.example.org/leakage", QString() };
	UrlRecorder recorder;
	// All three schemes are caught, so that no browser starts during the test and a file address
	// that was wrongly opened would be recorded too.
	QDesktopServices::setUrlHandler("https", &recorder, "open");
	QDesktopServices::setUrlHandler("http", &recorder, "open");
	QDesktopServices::setUrlHandler("file", &recorder, "open");
	FieldCond fc = record(FieldCond::FT_EnergySource, "Heater");
	run(fc, 0, [&] {
		QPushButton * help = child<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Help);
		// The button must follow each change of the type, not just the type the dialog was opened
		// with.
		for (int type = 0; type < FieldCond::NUM_FT; ++type) {
			combo("comboBoxType")->setCurrentIndex(type);
			EXPECT_EQ(help->isEnabled(), type == FieldCond::FT_ConvectiveSource) << type;
		}
		combo("comboBoxType")->setCurrentIndex(FieldCond::FT_ConvectiveSource);
		help->click();
	});
	// the address table is user data: what is no web page and no page of the help stays closed
	for (const char * address : { "file:///etc/passwd", "/usr/bin/xterm" }) {
		// A new recorder for each address, so the expected count of 1 belongs to this address
		// alone.
		KorvinaTest::MessageRecorder log;
		m_settings->m_urlTable[KorSettings::URLHelper_LeakageSource] = { address, QString() };
		run(fc, 0, [&] {
			combo("comboBoxType")->setCurrentIndex(FieldCond::FT_ConvectiveSource);
			child<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Help)->click();
		});
		EXPECT_EQ(log.count(ZEK::MessageType::Error, "is neither a web page nor a page of the local help"), 1) << address;
	}
	// The handlers are removed before the assertion below, which may leave the test early, so that
	// none stays registered with the local recorder.
	QDesktopServices::unsetUrlHandler("https");
	QDesktopServices::unsetUrlHandler("http");
	QDesktopServices::unsetUrlHandler("file");
	// One address in total: the two refused ones must not have added anything to the list.
	ASSERT_EQ(recorder.m_urls.size(), 1);
	EXPECT_EQ(recorder.m_urls[0], QUrl("https://help.example.org/leakage"));
}


TEST_F(KorFieldConditionTest, FailedRowCheckAddsTheQuantityBox) {
	// Neither type nor climate reference is set, so the form opens on the energy source with
	// nothing in its row.
	FieldCond fc;
	fc.m_name = "New";
	EXPECT_FALSE(run(fc, -1, [&] {
		EXPECT_FALSE(pressOk());
		// Two boxes are expected in this order: the row reports its own problem first, then the
		// form names the quantity that is missing. The assertion also guards the access by index
		// below.
		ASSERT_EQ(m_boxes.size(), 2) << m_boxes.join('|').toStdString();
		EXPECT_TRUE(m_boxes[0].startsWith("Invalid climate condition: ")) << m_boxes[0].toStdString();
		EXPECT_EQ(m_boxes[1], QString("Input error: Climate data for energy source density is missing or invalid."));
	}));
}


TEST_F(KorFieldConditionTest, EditingAnExistingScheduleSelectsItsNewName) {
	FieldCond fc = record(FieldCond::FT_EnergySource, "Heater", { { ClimateCond::CT_EnergySource, "10 J/m3s" } });
	fc.m_scheduleName = "Night";
	m_onSchedule = [](QDialog & d) {
		// The field is looked up in the dialog passed in, because child() searches the field
		// condition dialog.
		d.findChild<QLineEdit *>("lineEditName")->setText("Nightly");
		d.accept();
	};
	ASSERT_TRUE(run(fc, 0, [&] {
		child<QPushButton>("pushButtonEditSchedule")->click();
		// The box must follow the renaming. With "Night" still selected, OK would be refused, as
		// the project no longer has a schedule of that name.
		EXPECT_EQ(combo("comboBoxSchedule")->currentText(), QString("Nightly"));
		EXPECT_TRUE(pressOk()) << m_boxes.join('|').toStdString();
	}));
	EXPECT_EQ(fc.m_scheduleName, "Nightly");
	EXPECT_EQ(project().m_conditions.m_schedules[0].m_name, "Nightly");
	ASSERT_EQ(m_app.m_undoStack.count(), 1);
	EXPECT_EQ(m_app.m_undoStack.command(0)->text(), QString("Modified schedule"));
}


TEST_F(KorFieldConditionTest, ClimateConditionEditedRefillsTheSendersRows) {
	// a record of the project gets its stored references back, a new one keeps the current choice
	struct Case { const char * name; const char * humidity; };
	// Both runs use index -1, so it is the name that decides: "Heater" exists in the project, "New
	// one" does not. After the edit signal, "Heater" gets the 50 % of its record back, while "New
	// one" keeps the 60 % typed into the row.
	const Case cases[] = { { "Heater", "50 %" }, { "New one", "60 %" } };
	for (const Case & c : cases) {
		FieldCond fc = record(FieldCond::FT_AirChange, c.name, { { ClimateCond::CT_FluidChangeRate, "0.5 1/h" },
			{ ClimateCond::CT_Temperature, "20 C" }, { ClimateCond::CT_RelativeHumidity, "50 %" } });
		run(fc, -1, [&] {
			KorCCSelectorWidget * s = selector("widgetCCSelectAirChange");
			const QList<QComboBox *> rows = s->findChildren<QComboBox *>();
			// The fixed index into the rows below relies on this count and on the order of the
			// child widgets.
			ASSERT_EQ(rows.size(), 5);
			rows[3]->setEditText("60 %");		// relative humidity
			// The signal is emitted directly, which stands for a finished edit of a climate
			// condition without opening its editor. The reference comes with blanks and must
			// arrive in the temperature row without them.
			emit s->climateConditionEdited(ClimateCond::CT_Temperature, " RoomTemperature ");
			std::string reference;
			s->climateCondition(ClimateCond::CT_Temperature, reference);
			EXPECT_EQ(reference, "RoomTemperature");
			s->climateCondition(ClimateCond::CT_RelativeHumidity, reference);
			EXPECT_EQ(reference, c.humidity) << c.name;
			// The change rate was not touched, so both ways of refilling must give the same value.
			s->climateCondition(ClimateCond::CT_FluidChangeRate, reference);
			EXPECT_EQ(reference, "0.5 1/h");
		});
	}
}

#include "test_KorFieldConditionEditDialog.moc"
