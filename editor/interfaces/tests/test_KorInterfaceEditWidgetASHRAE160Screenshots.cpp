/*
 * Renders four climate editors, two outdoor and two ASHRAE 160 indoor, to PNG files from a
 * synthetic seasonal year. The climate is written to a scratch directory and set as the location
 * climate before the first editor is filled; each editor then reads an interface through
 * populateUi() and is grabbed at a fixed size. Two more pictures use stored values beyond the
 * range of their fields. The test itself only checks that the pictures could be saved; how they
 * look is left to a person.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include <KORVINA/Interface.h>
#include <ZEK/Unit.h>

#include <KorvinaTest/ScratchDir.h>

#include "InterfaceScreenshotFixture.h"
#include "KorInterfaceEditWidgetIndoorASHRAE160Intermediate.h"
#include "KorInterfaceEditWidgetIndoorASHRAE160Simplified.h"
#include "KorInterfaceEditWidgetOutdoorASHRAE160.h"
#include "KorInterfaceEditWidgetOutdoorUserData.h"

namespace {

/*! An hourly EPW year with a yearly and a daily temperature swing. */
std::string seasonalEpw() {
	std::ostringstream out;
	out << "LOCATION,Testtown,-,TST,Synthetic,000000,50.0,10.0,1.0,100.0\n"
		<< "DESIGN CONDITIONS,0\nTYPICAL/EXTREME PERIODS,0\nGROUND TEMPERATURES,0\nHOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\n"
		<< "COMMENTS 1,seasonal climate\nCOMMENTS 2,\nDATA PERIODS,1,1,Data,Sunday, 1/ 1,12/31\n";
	const double pi = 3.14159265358979;
	for (int h = 0; h < 8760; ++h) {
		// Coldest at hour 480 (20 days into the year) and at 3 h each day. The swings of 10 and 4
		// K around 9 °C keep the temperature between -5 and 23 °C.
		const double t = 9 - 10 * std::cos(2 * pi * (h - 480) / 8760.0) - 4 * std::cos(2 * pi * (h % 24 - 3) / 24.0);
		// Runs from 90 % at the start of the year to 66 % in the middle, so it never passes 100 %.
		const double rh = 78 + 12 * std::cos(2 * pi * h / 8760.0);
		// Every row is dated 1 January and only the hour changes; the season lies in the order of
		// the rows.
		out << "2023,1,1," << (h % 24 + 1) << ",60,-," << t << ",0," << rh
			<< ",101300,0,0,300,0,0,0,0,0,0,0,180,2,5,5,9,999999,9,999999999,0,0,0,0,0,0,0\n";
	}
	return out.str();
}

class KorInterfaceEditWidgetASHRAE160Screenshots : public InterfaceTest::ScreenshotFixture {
protected:
	void picture(QWidget & w, const QSize & size, const QString & name) {
		w.resize(size);
		w.show();
		// Lets the pending layout and paint events run, so that the grab shows the widget at its
		// new size.
		QCoreApplication::processEvents();
		EXPECT_TRUE(w.grab().save(picturePath(name)));
		w.hide();
	}
};

} // namespace


/*! Pictures of the outdoor and ASHRAE 160 indoor climate-model editors, for a person to look at;
	only on a virtual X server. */
TEST_F(KorInterfaceEditWidgetASHRAE160Screenshots, OutdoorAndIndoorEditors) {
	KorvinaTest::ScratchDir dir;
	setLocationClimate(dir.write("seasonal.epw", seasonalEpw()));

	{
		KorInterfaceEditWidgetOutdoorUserData w;
		w.populateUi(KORVINA::Interface());
		picture(w, QSize(900, 330), "interface_outdoor_user_data.png");
	}
	{
		KorInterfaceEditWidgetOutdoorASHRAE160 w;
		w.populateUi(KORVINA::Interface());
		picture(w, QSize(900, 380), "interface_outdoor_ashrae160.png");
	}
	{
		KorInterfaceEditWidgetIndoorASHRAE160Simplified w;
		w.populateUi(KORVINA::Interface());
		picture(w, QSize(1329, 651), "interface_indoor_ashrae160_simplified.png");
	}
	{
		KorInterfaceEditWidgetIndoorASHRAE160Intermediate w;
		w.populateUi(KORVINA::Interface());
		picture(w, QSize(1260, 690), "interface_indoor_ashrae160_intermediate.png");
	}
	// stored values beyond their fields, shown as stored and marked: 25 bedrooms, an absorption of 1.5
	{
		KORVINA::Interface iface;
		iface.m_para[KORVINA::Interface::IP_ASHRAE160Bedrooms].set("ASHRAE160Bedrooms", 25, ZEK::Unit("---"));
		KorInterfaceEditWidgetIndoorASHRAE160Intermediate w;
		w.populateUi(iface);
		picture(w, QSize(1260, 690), "interface_indoor_ashrae160_intermediate_stored_bedrooms.png");
	}
	{
		KORVINA::Interface iface;
		iface.m_para[KORVINA::Interface::IP_OutdoorAdsorptionCoefficient].set("OutdoorAdsorptionCoefficient", 1.5, ZEK::Unit("-"));
		KorInterfaceEditWidgetOutdoorUserData w;
		w.populateUi(iface);
		picture(w, QSize(900, 330), "interface_outdoor_user_data_stored_absorption.png");
	}
}
