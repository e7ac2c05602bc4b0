/*
 * Tests the page for constant climate values through its child inputs. Most tests run the same
 * path: setData fills the page from an Interface and a model key, Inputs reads back what is shown,
 * and storeInterface writes into a separate target that is then inspected. Edits go through
 * enterText, which also ends the edit, and refusals by checkInput arrive in the fixture's
 * m_criticals. That list grows over a whole test, so the expected box counts are cumulative.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <QCheckBox>
#include <QLabel>

#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceModelKey.h>
#include <Panelo/ValidatingLineEdit.h>

#include <KorvinaTest/MessageRecorder.h>

#include "KorInterfaceEditWidgetConstTemperRH.h"
#include "test_KorInterfaceEditWidgetBaseFixture.h"

using KORVINA::Interface;
using KORVINA::InterfaceModelKey;
using namespace InterfaceTest;

namespace {

// The climate type is the second key argument for indoor, the third for outdoor and the fourth for
// ground; the other positions hold fixed numbers.
InterfaceModelKey indoorKey(int climateType) { return InterfaceModelKey(Interface::IT_EngineeringIndoor, climateType, 3, 4); }
InterfaceModelKey outdoorKey(int climateType) { return InterfaceModelKey(Interface::IT_EngineeringOutdoor, 8, climateType, 4); }
InterfaceModelKey groundKey(int climateType) { return InterfaceModelKey(Interface::IT_GroundContact, 8, 3, climateType); }

/*! The widget's inputs. */
struct Inputs {
	// The pointers belong to the page, so an Inputs must not be used after its widget is gone. A
	// name that is not found fails the test but still leaves a null pointer here.
	explicit Inputs(const QWidget & w) :
		temperature(child<Panelo::ValidatingLineEdit>(w, "lineEditTemperature")),
		relHum(child<Panelo::ValidatingLineEdit>(w, "lineEditRelativeHumidity")),
		capillary(child<Panelo::ValidatingLineEdit>(w, "lineEditGroundCapillaryPressure")),
		heat(child<Panelo::ValidatingLineEdit>(w, "lineEditHeatConductionCoefficient")),
		vapor(child<Panelo::ValidatingLineEdit>(w, "lineEditVaporDiffusionCoefficient")),
		liquid(child<QCheckBox>(w, "checkBoxGroundLiquidTransport")),
		temperatureLabel(child<QLabel>(w, "label_4")),
		capillaryLabel(child<QLabel>(w, "labelGroundCapillaryPressure"))
	{}

	/*! The texts of temperature, relative humidity, capillary pressure (empty while hidden),
		heat transfer and vapour diffusion coefficient. */
	std::vector<QString> texts() const {
		// isHidden() is true only for explicitly hidden inputs, so this also works on a page that
		// was never shown, where isVisible() would be false throughout. A hidden input and a
		// visible empty one both give an empty string.
		return { temperature->isHidden() ? QString() : temperature->text(), relHum->text(),
				 capillary->isHidden() ? QString() : capillary->text(), heat->text(), vapor->text() };
	}

	Panelo::ValidatingLineEdit *	temperature;
	Panelo::ValidatingLineEdit *	relHum;
	Panelo::ValidatingLineEdit *	capillary;
	Panelo::ValidatingLineEdit *	heat;
	Panelo::ValidatingLineEdit *	vapor;
	QCheckBox *						liquid;
	QLabel *						temperatureLabel;
	QLabel *						capillaryLabel;
};

using KorInterfaceEditWidgetConstTest = InterfaceEditorFixture;

} // namespace


TEST_F(KorInterfaceEditWidgetConstTest, ModelsShownEditableAndStored) {
	// ALL_FOUR means temperature, humidity and both coefficients. GROUND leaves only the humidity
	// writable at first, since the pressure stays locked until liquid transport is switched on.
	enum Editable { NONE, ALL_FOUR, GROUND };
	enum Stored { INDOOR_FOUR, NOTHING, GROUND_MOISTURE };
	struct Case {
		const char *			model;
		InterfaceModelKey		key;
		std::vector<QString>	shown;
		const char *			temperatureLabel;
		Editable				editable;
		Stored					stored;
	};
	const QString fixed = "Temperature [C]:";
	// The ground pressure follows from the humidity: ln(0.9997) * 136788723.5 is about -41042.8,
	// shown as -41043. The empty temperature of the last case stands for a hidden input.
	const Case cases[] = {
		{ "IndoorUserData", indoorKey(Interface::CTI_IndoorUserData), { "20", "50.0000", "", "8", "5e-06" },
		  "Temperature [C]:", ALL_FOUR, INDOOR_FOUR },
		{ "IndoorDIN4108_2014", indoorKey(Interface::CTI_IndoorDIN4108_2014), { "20", "50.0000", "", "8", "5e-06" },
		  "Temperature [C]:", NONE, INDOOR_FOUR },
		{ "OutdoorDIN4108", outdoorKey(Interface::CTO_OutdoorDIN4108), { "-10", "80.0000", "", "25", "5e-06" },
		  "Temperature [C]:", NONE, NOTHING },
		{ "GroundDIN4108_B2_G1M", groundKey(Interface::CTG_GroundDIN4108_B2_G1M),
		  { "10", "99.9700", "-41043", "1000", "0.01" }, "Temperature [C]:", GROUND, GROUND_MOISTURE },
		{ "GroundDIN4108_3_L1M", groundKey(Interface::CTG_GroundDIN4108_3_L1M),
		  { "", "99.9700", "-41043", "109", "0.01" }, "Temperature (from outdoor location climate):", GROUND, GROUND_MOISTURE },
	};

	KorInterfaceEditWidgetConstTemperRH w;
	Inputs in(w);
	// forwards and backwards with one widget, so that no model inherits the state of another
	std::vector<const Case *> order;
	for (const Case & c : cases)
		order.push_back(&c);
	// The turn runs the last ground model twice in a row, and the way back ends with
	// IndoorUserData straight after a read-only model, so locked inputs have to become editable
	// again.
	for (auto it = std::rbegin(cases); it != std::rend(cases); ++it)
		order.push_back(&*it);

	for (const Case * c : order) {
		SCOPED_TRACE(c->model);
		Interface iface = newInterface(static_cast<Interface::type_t>(c->key.m_type));
		w.setData(&iface, c->key);

		EXPECT_EQ(in.texts(), c->shown);
		EXPECT_EQ(in.temperatureLabel->text(), c->temperatureLabel);
		EXPECT_EQ(in.temperature->isReadOnly(), c->editable != ALL_FOUR);
		EXPECT_EQ(in.relHum->isReadOnly(), c->editable == NONE);
		EXPECT_EQ(in.heat->isReadOnly(), c->editable != ALL_FOUR);
		EXPECT_EQ(in.vapor->isReadOnly(), c->editable != ALL_FOUR);
		const bool ground = c->editable == GROUND;
		EXPECT_EQ(!in.liquid->isHidden() && in.liquid->isEnabled(), ground);
		EXPECT_EQ(!in.capillary->isHidden() && in.capillary->isEnabled(), ground);
		EXPECT_TRUE(in.capillary->isReadOnly());			// read-only while liquid transport is off
		EXPECT_FALSE(in.capillaryLabel->isEnabled());
		EXPECT_TRUE(w.checkInput());

		// A separate target proves that the values come from the page and not from the interface
		// it was filled with.
		Interface target = newInterface(static_cast<Interface::type_t>(c->key.m_type));
		setPara(target, Interface::IP_GroundRelativeHumidity, 50, "%");		// a leftover the page removes
		w.storeInterface(target);
		// The indoor standard model stores its four values just as the user-defined one does,
		// although its inputs are read-only. Stored units differ from the shown ones: 20 C becomes
		// 293.15 K and 50 % becomes 0.5.
		switch (c->stored) {
			case INDOOR_FOUR:
				EXPECT_DOUBLE_EQ(paraValue(target, Interface::IP_CustomIndoorTemperature, "K"), 293.15);
				EXPECT_DOUBLE_EQ(paraValue(target, Interface::IP_CustomIndoorRelativeHumidity, "---"), 0.5);
				EXPECT_DOUBLE_EQ(paraValue(target, Interface::IP_CustomIndoorHeatTransferCoefficient, "W/m2K"), 8);
				EXPECT_DOUBLE_EQ(paraValue(target, Interface::IP_CustomIndoorVaporTransferCoefficient, "s/m"), 5e-6);
				EXPECT_EQ(setParameters(target).size(), 7u);	// orientation, inclination, the leftover, the four
				break;
			case NOTHING:
				// Orientation, inclination and the leftover humidity: only the ground models
				// remove the latter.
				EXPECT_EQ(setParameters(target).size(), 3u);
				for (const ZEK::Flag & f : target.m_flag)
					EXPECT_TRUE(f.name.empty());
				break;
			case GROUND_MOISTURE:
				// The tolerance of 0.5 covers the rounding to whole pascals, here about 0.2
				// between -41043 and the exact product.
				EXPECT_FALSE(target.paraSet(Interface::IP_GroundRelativeHumidity));
				// the shown whole pascals once the input was checked
				EXPECT_NEAR(paraValue(target, Interface::IP_GroundCapillaryPressure, "Pa"), std::log(0.9997) * 136788723.5, 0.5);
				// The flag's keyword is written even when its state is false, so a switched-off
				// transport is stored explicitly.
				EXPECT_EQ(target.m_flag[Interface::IF_UseGroundLiquidTransport].name, "UseGroundLiquidTransport");
				EXPECT_FALSE(target.m_flag[Interface::IF_UseGroundLiquidTransport].state);
				// Same count as in the outdoor case but other content: the capillary pressure has
				// taken the place of the removed humidity.
				EXPECT_EQ(setParameters(target).size(), 3u);
				break;
		}
	}
}


TEST_F(KorInterfaceEditWidgetConstTest, StoredValuesAndDefaults) {
	KorInterfaceEditWidgetConstTemperRH w;
	Inputs in(w);

	Interface indoor = newInterface(Interface::IT_EngineeringIndoor);
	setPara(indoor, Interface::IP_CustomIndoorTemperature, 23, "C");
	setPara(indoor, Interface::IP_CustomIndoorRelativeHumidity, 40, "%");
	setPara(indoor, Interface::IP_CustomIndoorHeatTransferCoefficient, 7.7, "W/m2K");
	setPara(indoor, Interface::IP_CustomIndoorVaporTransferCoefficient, 2e-8, "s/m");
	w.setData(&indoor, indoorKey(Interface::CTI_IndoorUserData));
	EXPECT_EQ(in.texts(), (std::vector<QString>{ "23", "40.0000", "", "7.7", "2e-08" }));

	// the standard models ignore custom values
	w.setData(&indoor, indoorKey(Interface::CTI_IndoorDIN4108_2001Downwards));
	EXPECT_EQ(in.texts(), (std::vector<QString>{ "20", "50.0000", "", "8", "5e-06" }));

	// without an interface the model's defaults
	w.setData(nullptr, indoorKey(Interface::CTI_IndoorUserData));
	EXPECT_EQ(in.texts(), (std::vector<QString>{ "20", "50.0000", "", "8", "5e-06" }));

	Interface ground = newInterface(Interface::IT_GroundContact);
	setPara(ground, Interface::IP_GroundCapillaryPressure, -1e5, "Pa");
	setPara(ground, Interface::IP_GroundRelativeHumidity, 10, "%");			// not read: the pressure holds
	setFlag(ground, Interface::IF_UseGroundLiquidTransport, true);
	w.setData(&ground, groundKey(Interface::CTG_GroundDIN4108_B2_G1M));
	// exp(-1e5 / 136788723.5) is 0.999269, hence 99.9269; reading the stored humidity would have
	// shown 10.0000.
	EXPECT_EQ(in.texts(), (std::vector<QString>{ "10", "99.9269", "-100000", "1000", "0.01" }));
	EXPECT_TRUE(in.liquid->isChecked());
	EXPECT_FALSE(in.capillary->isReadOnly());
	EXPECT_TRUE(in.capillaryLabel->isEnabled());
	Interface target = newInterface(Interface::IT_GroundContact);
	w.storeInterface(target);
	// The pressure must be stored directly: derived again from the displayed 99.9269 % it would
	// come out near -100029.
	EXPECT_DOUBLE_EQ(paraValue(target, Interface::IP_GroundCapillaryPressure, "Pa"), -1e5);
	EXPECT_TRUE(target.flagOn(Interface::IF_UseGroundLiquidTransport));

	// switching liquid transport off makes the pressure read-only again
	in.liquid->setChecked(false);
	EXPECT_TRUE(in.capillary->isReadOnly());
	EXPECT_TRUE(in.capillary->isEnabled());
	EXPECT_FALSE(in.capillaryLabel->isEnabled());
}


TEST_F(KorInterfaceEditWidgetConstTest, UnconvertibleUnitShowsDefaults) {
	struct Case {
		const char *			model;
		InterfaceModelKey		key;
		Interface::para_t		para;
		std::vector<QString>	shown;
	};
	const Case cases[] = {
		{ "IndoorUserData", indoorKey(Interface::CTI_IndoorUserData), Interface::IP_CustomIndoorVaporTransferCoefficient,
		  { "20", "50.0000", "", "8", "5e-06" } },
		{ "GroundDIN4108_B2_G1M", groundKey(Interface::CTG_GroundDIN4108_B2_G1M), Interface::IP_GroundCapillaryPressure,
		  { "10", "99.9700", "-41043", "1000", "0.01" } },
	};
	KorInterfaceEditWidgetConstTemperRH w;
	Inputs in(w);
	for (const Case & c : cases) {
		SCOPED_TRACE(c.model);
		Interface iface = newInterface(static_cast<Interface::type_t>(c.key.m_type));
		// With this valid 25 C read first, the expected 20 shows that one bad parameter sends all
		// inputs back to the defaults, including those already read.
		setPara(iface, Interface::IP_CustomIndoorTemperature, 25, "C");		// read before the faulty one
		setPara(iface, c.para, 3, "m");
		// Created anew for each case and before setData, so that the count below covers this
		// case's messages only.
		KorvinaTest::MessageRecorder messages;
		w.setData(&iface, c.key);
		EXPECT_EQ(in.texts(), c.shown);
		const KorvinaTest::MessageRecorder::Entry * e =
			messages.find(ZEK::MessageType::Error, "Invalid data in Interface definition.");
		ASSERT_NE(e, nullptr);
		EXPECT_EQ(e->fid, "[KorInterfaceEditWidgetConstTemperRH::setData]");
		EXPECT_EQ(e->verbose, -1);
		EXPECT_GE(messages.count(ZEK::MessageType::Error), 2);		// the conversion error comes first
	}
}


TEST_F(KorInterfaceEditWidgetConstTest, GroundHumidityAndCapillaryPressureFollowEachOther) {
	KorInterfaceEditWidgetConstTemperRH w;
	Inputs in(w);
	w.show();
	Interface ground = newInterface(Interface::IT_GroundContact);
	w.setData(&ground, groundKey(Interface::CTG_GroundDIN4108_B2_G1M));

	// ln(1) would give 0 Pa; the page shows -1 instead, the highest pressure its field accepts.
	enterText(in.relHum, "100");
	EXPECT_EQ(in.relHum->text(), "100.0000");
	EXPECT_EQ(in.capillary->text(), "-1");

	enterText(in.relHum, "55.5");
	EXPECT_EQ(in.relHum->text(), "55.5000");		// normalised, not recomputed from the pressure
	EXPECT_EQ(in.capillary->text(), QString::number(std::round(std::log(0.555) * 136788723.5), 'f', 0));

	in.liquid->setChecked(true);
	enterText(in.capillary, "-1e9");
	EXPECT_EQ(in.capillary->text(), "-1000000000");
	// exp(-1e9 / 136788723.5) is about 0.000668, that is 0.0668 %.
	EXPECT_EQ(in.relHum->text(), "0.0668");
	EXPECT_TRUE(w.checkInput());
	EXPECT_TRUE(m_criticals.empty());

	// 0 % lies below the pressure's range: refused, with the pressure focused
	enterText(in.relHum, "0");
	// The logarithm of 0 has no finite value; the number shown equals ln(1e-10) * 136788723.5, so
	// the humidity is in effect held at a tiny positive fraction.
	EXPECT_EQ(in.capillary->text(), "-3149676756");
	EXPECT_FALSE(w.checkInput());
	ASSERT_EQ(m_criticals.size(), 1u);
	EXPECT_EQ(m_criticals[0].first, "Input error");
	// the box names the text refused
	EXPECT_TRUE(m_criticals[0].second.startsWith("Not taken: \"-3149676756\" is out of this field's range."))
		<< m_criticals[0].second.toStdString();
	EXPECT_EQ(w.focusWidget(), in.capillary);
	// The refused text is fully selected, so typing replaces it.
	EXPECT_EQ(in.capillary->selectedText(), in.capillary->text());

	// the same with liquid transport off: the read-only pressure is checked as well
	in.liquid->setChecked(false);
	EXPECT_FALSE(w.checkInput());
	EXPECT_EQ(m_criticals.size(), 2u);

	// a decimal comma is refused with the decimal point named, as in every number field
	in.liquid->setChecked(true);
	enterText(in.capillary, "-1e9");
	// The pressure was made valid again just above, which leaves the humidity as the only fault.
	// Setting the text without ending the edit lets checkInput see it exactly as typed.
	static_cast<QLineEdit *>(in.relHum)->setText("55,5");
	EXPECT_FALSE(w.checkInput());
	ASSERT_EQ(m_criticals.size(), 3u);
	EXPECT_TRUE(m_criticals[2].second.contains("\"55,5\"") && m_criticals[2].second.contains("decimal point")
		&& m_criticals[2].second.contains("55.5")) << m_criticals[2].second.toStdString();
	EXPECT_EQ(w.focusWidget(), in.relHum);

	// a hand-written pressure above -1 Pa lies beyond the model: shown as stored, never rounded
	// into the field's range, and no humidity for it
	const struct { double pressure; const char * shown; const char * relHum; } beyond[] = {
		{ 1000, "1000", "" }, { 0, "0", "" }, { -0.5, "-0.5", "" }, { -1, "-1", "100.0000" } };
	// The rows meet at the border: -1 is valid and gives 100.0000, while -0.5 must keep its
	// fraction, because std::round would turn it into -1 and make it look valid.
	for (const auto & b : beyond) {
		SCOPED_TRACE(b.shown);
		Interface wet = newInterface(Interface::IT_GroundContact);
		setPara(wet, Interface::IP_GroundCapillaryPressure, b.pressure, "Pa");
		setFlag(wet, Interface::IF_UseGroundLiquidTransport, true);
		w.setData(&wet, groundKey(Interface::CTG_GroundDIN4108_B2_G1M));
		EXPECT_EQ(in.capillary->text().toStdString(), b.shown);
		EXPECT_EQ(in.relHum->text().toStdString(), b.relHum);
		EXPECT_EQ(in.capillary->isValid(), b.pressure <= -1);
	}
}
