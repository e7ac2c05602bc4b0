// Converting a simplified interface in the edit dialog into a detailed one: the preconditions
// of the adaptive models, the generated conditions (one undo command each) and the CCD files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <QPushButton>

#include <KORVINA/Interface.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>

#include "InterfaceTestClimateFiles.h"
#include "test_KorInterfaceEditWidgetBaseFixture.h"
#include "KorInterfaceEditDialog.h"

using KORVINA::Interface;
using namespace InterfaceTest;

namespace {

const char * const TITLE = "Generating indoor climate data files";

class ConversionTest : public InterfaceEditorFixture {
protected:
	ConversionTest() {
		Panelo::Dialogs::hooks().information = [this](QWidget *, const QString & title, const QString & text) {
			m_informations.emplace_back(title, text);
		};
		// the dialog run: the user presses "Convert to detailed model"
		Panelo::Dialogs::hooks().exec = [](QDialog & dialog) {
			dialog.findChild<QPushButton *>("pushButtonConvertToDetailed")->click();
			return dialog.result();
		};
	}
	~ConversionTest() override { Panelo::Dialogs::restoreDefaults(); }

	void saveProject() {
		ASSERT_EQ(m_handler->saveProject(nullptr, QString::fromStdString(m_dir.path("house.k6p")), false), 0);
	}
	void weather() {
		setLocationClimate(writeEpwFile(m_dir.path("weather.epw")));
	}
	std::vector<QString> undoTexts() const {
		std::vector<QString> texts;
		for (int i = 0; i < m_app.m_undoStack.count(); ++i)
			texts.push_back(m_app.m_undoStack.text(i));
		return texts;
	}

	std::vector<std::pair<QString, QString>>	m_informations;
};

Interface indoor(const char * name, Interface::climateTypeIndoor_t model) {
	Interface iface = newInterface(Interface::IT_EngineeringIndoor);
	iface.m_name = name;
	iface.m_climateTypeIndoor = model;
	return iface;
}

} // namespace


TEST_F(ConversionTest, PreconditionsAndResults) {
	const std::string climateDir = m_dir.path("climate");
	const struct Case {
		const char *					what;
		Interface						iface;
		std::function<void()>	setup;
		QString							critical;		// empty: converts
		std::vector<QString>			commands;
	} cases[] = {
		{ "DIN indoor, never saved", indoor("Room", Interface::CTI_IndoorDIN4108_2014),
			[] {}, QString(),
			{ "Created climate condition 'Room:IndoorTemperatureDIN4108_2014'",
			  "Created climate condition 'Room:IndoorRelativeHumidityDIN4108_2014'",
			  "Created boundary condition 'Room:IndoorHeatConduction'",
			  "Created boundary condition 'Room:IndoorVaporDiffusion'" } },
		{ "WTA 2014, never saved", indoor("Room", Interface::CTI_IndoorWTA),
			[this] { weather(); },
			"The project file needs to be saved first, in order to determine save location for indoor climate data "
			"files to be generated. Please save the project first!", {} },
		{ "WTA 2025, no weather file", indoor("Room", Interface::CTI_IndoorWTA2025),
			[this] { saveProject(); },
			"Generation of indoor climate data requires a climate data file. Please select a weather file first "
			"in the location settings!", {} },
		{ "WTA 2025, unreadable weather file", indoor("Room", Interface::CTI_IndoorWTA2025),
			[this] { saveProject(); setLocationClimate(m_dir.write("broken.epw", "LOCATION,only a header\n")); },
			"Error reading climate data file. Please select a valid weather file first in the location settings!", {} },
		{ "WTA 2025, a file named climate", indoor("Room", Interface::CTI_IndoorWTA2025),
			[this] { saveProject(); weather(); m_dir.write("climate", "not a folder"); },
			QString("Cannot create directory '%1' for CCD climate data. A file already exists with this name. "
				"Please rename the file first!").arg(QString::fromStdString(climateDir)), {} },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		std::filesystem::remove_all(m_dir.str());
		std::filesystem::create_directories(m_dir.str());
		m_handler->newProject(nullptr);
		m_app.m_undoStack.clear();
		m_criticals.clear();
		c.setup();

		KorInterfaceEditDialog d;
		Interface iface = c.iface;
		const bool accepted = d.edit(iface, -1);
		EXPECT_EQ(undoTexts(), c.commands);
		if (c.critical.isEmpty()) {
			EXPECT_TRUE(accepted);
			EXPECT_TRUE(m_criticals.empty());
			EXPECT_EQ(iface.m_type, Interface::IT_Detailed);
			EXPECT_EQ(project().m_conditions.m_climateConditions.size(), 2u);
			EXPECT_EQ(project().m_conditions.m_boundaryConditions.size(), 2u);
			EXPECT_FALSE(std::filesystem::exists(climateDir));
		}
		else {
			EXPECT_FALSE(accepted);
			ASSERT_EQ(m_criticals.size(), 1u);
			EXPECT_EQ(m_criticals[0].first, TITLE);
			EXPECT_EQ(m_criticals[0].second, c.critical);
			EXPECT_EQ(iface.m_type, Interface::IT_EngineeringIndoor);
			EXPECT_TRUE(project().m_conditions.m_climateConditions.empty());
			EXPECT_TRUE(project().m_conditions.m_boundaryConditions.empty());
		}
	}
}


TEST_F(ConversionTest, WTA2025WritesTwoClimateFilesBesideTheProject) {
	saveProject();
	weather();
	KorInterfaceEditDialog d;
	Interface iface = indoor("Inside", Interface::CTI_IndoorWTA2025);
	ASSERT_TRUE(d.edit(iface, -1));

	EXPECT_EQ(undoTexts(), (std::vector<QString>{
		"Created climate condition 'Inside:IndoorTemperatureWTA2025'",
		"Created climate condition 'Inside:IndoorRelativeHumidityWTA2025'",
		"Created boundary condition 'Inside:IndoorHeatConduction'",
		"Created boundary condition 'Inside:IndoorVaporDiffusion'" }));
	EXPECT_EQ(iface.m_type, Interface::IT_Detailed);
	EXPECT_EQ(iface.m_bcReferences, (std::vector<std::string>{ "Inside:IndoorHeatConduction", "Inside:IndoorVaporDiffusion" }));
	ASSERT_EQ(m_informations.size(), 2u);
	EXPECT_EQ(m_informations[0].second, QString("Climate data files for indoor temperature and relative humidity will be "
		"created in directory '%1'").arg(QString::fromStdString(m_dir.path("climate"))));
	EXPECT_EQ(m_informations[1].first, "Conversion complete");

	for (const char * name : { "Inside_IndoorTemperatureWTA2025.ccd", "Inside_IndoorRelativeHumidityWTA2025.ccd" }) {
		SCOPED_TRACE(name);
		std::ifstream in(m_dir.path(std::string("climate/") + name));
		ASSERT_TRUE(in.good());
		std::string line;
		std::getline(in, line);
		EXPECT_EQ(line, "# Indoor climate data generated for interface 'Inside'");
		int values = 0;
		bool keyword = false;
		while (std::getline(in, line)) {
			if (line.empty() || line[0] == '#')
				continue;
			if (!keyword)
				keyword = true;
			else
				++values;
		}
		EXPECT_EQ(values, 8760);
	}
	// the conditions read the written files
	for (const KORVINA::ClimateCond & cc : project().m_conditions.m_climateConditions)
		EXPECT_EQ(std::filesystem::path(cc.m_filename.str()).parent_path(), std::filesystem::path(m_dir.path("climate")));
}
