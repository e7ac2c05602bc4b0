/*
 * Checks how a line edit and a check box are written into arrays of parameters and flags indexed
 * by an enumeration. The category string and the index together select the name stored in the
 * entry, and an entry without a name counts as not set. Each case starts with a fresh array, so
 * nothing carries over.
 */
#include <gtest/gtest.h>

#include <QCheckBox>

#include <KORVINA/Init.h>
#include <Panelo/ValidatingLineEdit.h>
#include <ZEK/Flag.h>

#include <KorvinaTest/ExceptionText.h>

#include "KorGuiUtils.h"

namespace {

using KORVINA::Init;

/*! A line edit whose last valid value is the number of the text. */
void enter(Panelo::ValidatingLineEdit & edit, const QString & text) {
	edit.setText(text);
	ASSERT_TRUE(edit.isValid());
}

} // namespace


TEST(KorGuiUtilsParameters, ParameterGetsKeywordValueInBaseUnitAndInputUnit) {
	Panelo::ValidatingLineEdit edit;
	edit.setup(-1e6, 1e6, QString(), true, true);
	// The value is stored in the base unit while IO_unit keeps the unit of the input: 25 C becomes
	// 25 + 273.15 = 298.15, and 1500 mm becomes 1.5.
	const struct {
		const char *	category;
		int				index;
		const char *	text;
		const char *	unit;
		const char *	name;
		double			baseValue;
	} cases[] = {
		{ "Init::defaultInitialCondition_t", Init::DIC_DefaultTemperature, "25", "C", "DefaultTemperature", 298.15 },
		{ "Init::defaultInitialCondition_t", Init::DIC_DefaultRelativeHumidity, "80", "%", "DefaultRelativeHumidity", 0.8 },
		{ "Init::para_t", Init::P_Height, "1500", "mm", "Height", 1.5 },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		ZEK::Parameter parameters[Init::NUM_P];
		enter(edit, c.text);
		KorGuiUtils::setParameterFromLineEdit(&edit, c.category, c.index, parameters, c.unit);
		EXPECT_EQ(parameters[c.index].name, c.name);
		EXPECT_EQ(parameters[c.index].IO_unit.name(), c.unit);
		EXPECT_NEAR(parameters[c.index].value, c.baseValue, 1e-12);
		for (int i = 0; i < Init::NUM_P; ++i) {
			if (i != c.index) {
				EXPECT_TRUE(parameters[i].name.empty());
			}
		}
	}
	ZEK::Parameter parameters[Init::NUM_DIC];
	// An unknown unit throws, and the entry must still be unnamed afterwards.
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() {
		KorGuiUtils::setParameterFromLineEdit(&edit, "Init::defaultInitialCondition_t", 0, parameters, "furlong");
	}), "Unit 'furlong' not found.|[Unit::Unit]");
	EXPECT_TRUE(parameters[0].name.empty());
}


TEST(KorGuiUtilsParameters, FlagIsClearedWhenTheBoxShowsTheDefault) {
	const struct {
		bool	checked;
		bool	defaultState;
		bool	named;
	} cases[] = {
		{ false, false, false },
		{ true, true, false },
		{ true, false, true },
		{ false, true, true },
	};
	QCheckBox box;
	for (const auto & c : cases) {
		SCOPED_TRACE(std::to_string(c.checked) + " " + std::to_string(c.defaultState));
		ZEK::Flag flags[Init::NUM_F];
		// Named and set to the opposite state beforehand, so both clearing and overwriting become
		// visible.
		flags[Init::F_UseIce].set("UseIce", !c.checked);
		box.setChecked(c.checked);
		KorGuiUtils::setFlagFromCheckBox(&box, "Init::flag_t", Init::F_UseIce, flags, c.defaultState);
		EXPECT_EQ(flags[Init::F_UseIce].name, c.named ? "UseIce" : "");
		// A cleared flag is false even where the default is true.
		EXPECT_EQ(flags[Init::F_UseIce].state, c.named && c.checked);
	}
}
