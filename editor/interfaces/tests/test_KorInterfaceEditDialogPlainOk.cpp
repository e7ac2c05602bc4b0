// A stored interface confirmed with a plain OK is written back byte for byte for every type and
// climate model, with what its page does not show; a rename together with one edit keeps both.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QComboBox>
#include <QDialog>
#include <QLocale>
#include <QLineEdit>
#include <QRadioButton>

#include <tinyxml.h>

#include <KORVINA/Interface.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <ZEK/Exception.h>
#include <KorvinaTest/RecordXml.h>

#include "test_KorInterfaceEditWidgetBaseFixture.h"
#include "KorInterfaceEditDialog.h"

using KORVINA::Interface;
using namespace InterfaceTest;

namespace {

std::string xmlOf(const Interface & iface) {
	return KorvinaTest::recordXml(iface, "Interfaces");
}

/*! Every type with each climate model it has. */
std::vector<Interface> everyModel() {
	std::vector<Interface> all;
	for (int m = 0; m < Interface::NUM_CTI; ++m) {
		Interface i = newInterface(Interface::IT_EngineeringIndoor);
		i.m_climateTypeIndoor = static_cast<Interface::climateTypeIndoor_t>(m);
		all.push_back(i);
	}
	for (int m = 0; m < Interface::NUM_CTO; ++m) {
		Interface i = newInterface(Interface::IT_EngineeringOutdoor);
		i.m_climateTypeOutdoor = static_cast<Interface::climateTypeOutdoor_t>(m);
		all.push_back(i);
	}
	for (int m = 0; m < Interface::NUM_CTG; ++m) {
		Interface i = newInterface(Interface::IT_GroundContact);
		i.m_climateTypeGround = static_cast<Interface::climateTypeGround_t>(m);
		all.push_back(i);
	}
	all.push_back(newInterface(Interface::IT_Detailed));
	all.push_back(newInterface(Interface::IT_External));
	return all;
}

class InterfacePlainOkTest : public InterfaceEditorFixture {
protected:
	~InterfacePlainOkTest() override { Panelo::Dialogs::restoreDefaults(); }

	/*! Runs the dialog on iface at index with the answer before OK; true when it was accepted. */
	bool run(KorInterfaceEditDialog & d, Interface & iface, int index, const std::function<void()> & answer) {
		Panelo::Dialogs::hooks().exec = [&](QDialog & dialog) {
			// a refused OK leaves the dialog open: not accepted, also when it was before
			dialog.setResult(QDialog::Rejected);
			if (answer)
				answer();
			dialog.accept();
			return dialog.result();
		};
		return d.edit(iface, index);
	}

	/*! The record the dialog makes for a new interface of that model, with what no page of its
		type shows added: FMU inputs and boundary-condition references. */
	Interface storedRecord(const Interface & model) {
		project().m_conditions.m_interfaces.clear();
		KorInterfaceEditDialog d;
		Interface stored = model;
		if (model.m_type == Interface::IT_External) {
			// the form holds no area, which the solver requires of an external interface: the
			// record as the form writes it, with an area
			d.populateUi(stored);
			d.storeInterface(stored);
			setPara(stored, Interface::IP_Area, 2.5, "m2");
		}
		else
			EXPECT_TRUE(run(d, stored, -1, nullptr));
		if (stored.m_type != Interface::IT_External) {
			for (int i = 0; i < Interface::NUM_FIV; ++i)
				stored.m_fmuInputs[i] = ZEK::Parameter(KORVINA::KeywordList::Keyword("Interface::fmuInputVariables_t", i), 0.5 + i, "-");
		}
		if (stored.m_type != Interface::IT_Detailed)
			stored.m_bcReferences = { "GoneBC", "OtherBC" };
		project().m_conditions.m_interfaces = { stored };
		return stored;
	}
};

} // namespace


TEST_F(InterfacePlainOkTest, EveryModelIsWrittenBackAsStored) {
	for (const Interface & model : everyModel()) {
		const Interface stored = storedRecord(model);
		SCOPED_TRACE(xmlOf(stored));
		KorInterfaceEditDialog d;
		Interface result = stored;
		EXPECT_TRUE(run(d, result, 0, nullptr));
		EXPECT_EQ(xmlOf(result), xmlOf(stored));

		// renamed: only the name changes
		result = stored;
		EXPECT_TRUE(run(d, result, 0, [&] { child<QLineEdit>(d, "lineEditName")->setText("Renamed"); }));
		Interface expected = stored;
		expected.m_name = "Renamed";
		EXPECT_EQ(xmlOf(result), xmlOf(expected));
	}
	EXPECT_TRUE(m_criticals.empty());
}


TEST_F(InterfacePlainOkTest, RenameAndFmuKindBothStay) {
	const Interface stored = storedRecord(newInterface(Interface::IT_External));
	ASSERT_EQ(stored.m_fmuInterfaceType, Interface::FMU_Thermal);
	KorInterfaceEditDialog d;
	Interface result = stored;
	EXPECT_TRUE(run(d, result, 0, [&] {
		child<QLineEdit>(d, "lineEditName")->setText("Renamed");
		child<QRadioButton>(d, "radioButtonFMIHygrothermal")->setChecked(true);
	}));
	EXPECT_EQ(result.m_name, "Renamed");
	EXPECT_EQ(result.m_fmuInterfaceType, Interface::FMU_Hygrothermal);
	EXPECT_EQ(result.m_bcReferences, stored.m_bcReferences);
}


TEST_F(InterfacePlainOkTest, TypeSwitchedAwayAndBackKeepsTheStoredRecord) {
	std::vector<Interface> records;
	for (const Interface & model : everyModel()) {
		const Interface stored = storedRecord(model);
		records.push_back(stored);
		// the side a detailed or external interface faces is the user's choice
		if (stored.m_type == Interface::IT_Detailed || stored.m_type == Interface::IT_External) {
			for (int side = 0; side < Interface::NUM_OST; ++side) {
				Interface s = stored;
				s.m_otherSideType = static_cast<Interface::otherSideType_t>(side);
				records.push_back(s);
			}
		}
	}
	for (const Interface & stored : records) {
		SCOPED_TRACE(xmlOf(stored));
		project().m_conditions.m_interfaces = { stored };
		KorInterfaceEditDialog d;
		QComboBox * type = child<QComboBox>(d, "comboBoxType");
		Interface result = stored;
		EXPECT_TRUE(run(d, result, 0, [&] {
			const int own = type->currentIndex();
			type->setCurrentIndex((own + 1) % type->count());
			type->setCurrentIndex(own);
		}));
		EXPECT_EQ(xmlOf(result), xmlOf(stored));
	}
	EXPECT_TRUE(m_criticals.empty());
}


TEST_F(InterfacePlainOkTest, StoredAngleIsJudgedAsTheSolverJudgesIt) {
	// an angle one step past its limit shows as the limit; left as it was it is judged as stored
	const struct { Interface::para_t para; double value; const char * unit; const char * refusal; } cases[] = {
		{ Interface::IP_Orientation, 360.00000000000006, "Deg", "Parameter 'Orientation' out of range (must be <= 360 Deg)." },
		{ Interface::IP_Inclination, 180.00000000000003, "Deg", "Parameter 'Inclination' out of range (must be <= 180 Deg)." },
		{ Interface::IP_Orientation, 360, "Deg", nullptr },
		{ Interface::IP_Inclination, 180, "Deg", nullptr },
		{ Interface::IP_Orientation, 1, "Rad", nullptr },
	};
	const Interface outdoor = storedRecord(newInterface(Interface::IT_EngineeringOutdoor));
	for (const auto & cs : cases) {
		SCOPED_TRACE(std::string(KORVINA::KeywordList::Keyword("Interface::para_t", cs.para)) + " "
			+ std::to_string(cs.value) + " " + cs.unit);
		Interface stored = outdoor;
		stored.m_para[cs.para].set(KORVINA::KeywordList::Keyword("Interface::para_t", cs.para), cs.value, ZEK::Unit(cs.unit));
		project().m_conditions.m_interfaces = { stored };
		m_criticals.clear();
		KorInterfaceEditDialog d;
		Interface result = stored;
		EXPECT_EQ(run(d, result, 0, nullptr), cs.refusal == nullptr);
		EXPECT_EQ(xmlOf(result), xmlOf(stored));
		if (cs.refusal != nullptr) {
			ASSERT_EQ(m_criticals.size(), 1u);
			EXPECT_TRUE(m_criticals[0].second.contains(cs.refusal)) << m_criticals[0].second.toStdString();
			const QString field = cs.para == Interface::IP_Orientation ? "Orientation" : "Inclination";
			EXPECT_TRUE(m_criticals[0].second.startsWith(field + " angle out of range.")) << m_criticals[0].second.toStdString();
		}
		else {
			EXPECT_TRUE(m_criticals.empty());
		}
	}
}


namespace {

/*! The solver's verdict on the interface as its project reader gives it (which starts from a
	default interface, with its angles): empty when its check takes it, else the innermost reason. */
std::string solverRefusal(const Interface & iface) {
	try {
		Interface read = iface;
		for (Interface::para_t p : { Interface::IP_Orientation, Interface::IP_Inclination })
			if (read.m_para[p].name.empty())
				read.m_para[p] = Interface().m_para[p];
		read.checkParameters();
	}
	catch (ZEK::Exception & ex) {
		return ex.messageStack().empty() ? std::string(ex.what()) : ex.messageStack().front().m_message;
	}
	return std::string();
}

} // namespace


TEST_F(InterfacePlainOkTest, EveryStoredParameterIsJudgedAsTheSolverJudgesIt) {
	// every model x every parameter its record holds (and the area of an external one): at the
	// limit 0, one step on either side, -1, 10001, the largest numbers and unset; a plain OK takes
	// exactly what the solver's check takes, writes it back unchanged and shows no box on the way,
	// whatever the number format of the desktop
	const double tiny = std::numeric_limits<double>::denorm_min();
	const double values[] = { 0, tiny, -tiny, -1, 10001, 1e5, 1e308 };
	const QLocale previous;
	for (const QLocale & locale : { QLocale::c(), QLocale(QLocale::German, QLocale::Germany) }) {
		QLocale::setDefault(locale);
		SCOPED_TRACE(locale.name().toStdString());
		for (const Interface & model : everyModel()) {
			const Interface base = storedRecord(model);
			KorInterfaceEditDialog d;
			for (int p = 0; p < Interface::NUM_IP; ++p) {
				const ZEK::Parameter & para = base.m_para[p];
				if (para.name.empty())
					continue;
				for (int v = -1; v < static_cast<int>(sizeof(values) / sizeof(values[0])); ++v) {
					Interface stored = base;
					if (v < 0)
						stored.m_para[p].clear();
					else
						stored.m_para[p].set(para.name, values[v], para.IO_unit);
					const std::string refusal = solverRefusal(stored);
					SCOPED_TRACE(xmlOf(stored) + " solver: " + (refusal.empty() ? "takes it" : refusal));
					project().m_conditions.m_interfaces = { stored };
					m_criticals.clear();
					Interface result = stored;
					const bool accepted = run(d, result, 0, nullptr);
					EXPECT_EQ(accepted, refusal.empty());
					EXPECT_EQ(xmlOf(result), xmlOf(stored));
					if (refusal.empty()) {
						EXPECT_TRUE(m_criticals.empty()) << m_criticals.front().second.toStdString();
					}
					else {
						// one box, with the solver's reason
						ASSERT_EQ(m_criticals.size(), 1u);
						EXPECT_TRUE(m_criticals[0].second.contains(QString::fromStdString(refusal)))
							<< m_criticals[0].second.toStdString();
					}
				}
			}
		}
	}
	QLocale::setDefault(previous);
}


TEST_F(InterfacePlainOkTest, ExternalKindChosenInTheFormNeedsTheArea) {
	// the form has no area: an interface turned external by the type choice is refused with the
	// solver's reason, the stored record stays
	const Interface stored = storedRecord(newInterface(Interface::IT_EngineeringOutdoor));
	KorInterfaceEditDialog d;
	Interface result = stored;
	EXPECT_FALSE(run(d, result, 0, [&] {
		QComboBox * type = child<QComboBox>(d, "comboBoxType");
		type->setCurrentIndex(type->findData(static_cast<int>(Interface::IT_External)));
	}));
	EXPECT_EQ(xmlOf(result), xmlOf(stored));
	ASSERT_EQ(m_criticals.size(), 1u);
	EXPECT_TRUE(m_criticals[0].second.contains("Area")) << m_criticals[0].second.toStdString();
}


TEST_F(InterfacePlainOkTest, LargeCoefficientShowsWithoutGroupSeparators) {
	// 10001 W/m2K shows as the field reads it back, in every number format, and a typed one is taken
	Interface model = newInterface(Interface::IT_EngineeringOutdoor);
	model.m_climateTypeOutdoor = Interface::CTO_OutdoorUserData;
	const Interface base = storedRecord(model);
	const QLocale previous;
	for (const QLocale & locale : { QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany) }) {
		QLocale::setDefault(locale);
		SCOPED_TRACE(locale.name().toStdString());
		Interface stored = base;
		setPara(stored, Interface::IP_OutdoorConvectiveHeatTransferCoefficient, 10001, "W/m2K");
		project().m_conditions.m_interfaces = { stored };
		m_criticals.clear();
		KorInterfaceEditDialog d;
		QString shown;
		Interface result = stored;
		QComboBox * hc = child<QComboBox>(*child<QWidget>(d, "widgetOutdoorUserData"), "comboBoxOutdoorHc");
		EXPECT_TRUE(run(d, result, 0, [&] { shown = hc->currentText(); }));
		EXPECT_EQ(shown, "10001");
		EXPECT_EQ(xmlOf(result), xmlOf(stored));
		// typed: stored as typed
		result = stored;
		EXPECT_TRUE(run(d, result, 0, [&] { hc->setCurrentText("20002"); }));
		EXPECT_EQ(paraValue(result, Interface::IP_OutdoorConvectiveHeatTransferCoefficient, "W/m2K"), 20002);
		EXPECT_TRUE(m_criticals.empty()) << m_criticals.front().second.toStdString();
	}
	QLocale::setDefault(previous);
}
