#include "KorGeneratedIndoorClimatePreview.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <QColor>
#include <QCoreApplication>
#include <QLabel>

#include <GRAFO/LineSeriesContentModel.h>
#include <KORVINA/ClimateDataFileOptions.h>
#include <KORVINA/InterfaceModelBase.h>
#include <KORVINA/Project.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Exception.h>
#include <ZEK/Path.h>

#include "KorProjectHandler.h"

namespace {

QString tr(const char * text) {
	return QCoreApplication::translate("KorGeneratedIndoorClimatePreview", text);
}

/*! The location climate file of the open project with its placeholders resolved; an empty path
	when no project is open or a placeholder has no value (a never-saved project's directory). */
ZEK::Path projectClimateFile() {
	KorProjectHandler * handler = KorProjectHandler::instance();
	if (handler == nullptr || !handler->isValid())
		return ZEK::Path();
	try {
		return handler->replacePathPlaceholders(handler->project().m_init.m_climateDataFilePath);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		return ZEK::Path();
	}
}

/*! Reads the climate data file, or takes the data of the file read last while its bytes are the
	same: every indoor page of a dialog previews from the location's file, and a year of values takes
	far longer to read than its bytes to compare. Only a file read without error is kept. */
void readClimateData(const ZEK::Path & file, WTX::ClimateDataLoader & data) {
	struct ReadFile {
		std::string					m_path;
		std::string					m_bytes;
		WTX::ClimateDataLoader		m_data;
	};
	static std::unique_ptr<ReadFile> lastRead;
	std::string bytes;
	std::ifstream in(file.str(), std::ios::binary);
	bool bytesRead = false;
	if (in) {
		bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
		bytesRead = !in.bad();
	}
	if (bytesRead && lastRead && lastRead->m_path == file.str() && lastRead->m_bytes == bytes) {
		data = lastRead->m_data;
		return;
	}
	lastRead.reset();
	data.readClimateData(file, false);
	if (bytesRead) {
		lastRead = std::make_unique<ReadFile>();
		lastRead->m_path = file.str();
		lastRead->m_bytes = std::move(bytes);
		lastRead->m_data = data;
	}
}

} // namespace


void KorGeneratedIndoorClimatePreview::run() const {
	m_labelCalculationError->setText(tr("Invalid/missing input data. Cannot compute indoor climate."));
	m_labelCalculationError->setVisible(true);
	m_setChartsVisible(false);

	if (!m_inputsValid())
		return;
	if (m_beforeClimateFile)
		m_beforeClimateFile();

	const QString noClimateFile = tr("Generation of indoor climate data requires a climate data file. "
		"Please select a weather file first in the location settings!");
	const ZEK::Path climateFile = projectClimateFile();
	if (!climateFile.isValid() || !climateFile.exists()) {
		m_labelCalculationError->setText(noClimateFile);
		return;
	}

	WTX::ClimateDataLoader climateData;
	try {
		readClimateData(climateFile, climateData);
		if (m_checkClimateData)
			m_checkClimateData(climateData);
	}
	catch (ZEK::Exception & ex) {
		if (m_logClimateDataErrors)
			ex.writeMessageStack();
		m_labelCalculationError->setText(noClimateFile);
		return;
	}
	catch (std::exception &) {
		m_labelCalculationError->setText(noClimateFile);
		return;
	}

	// from here on any failure leaves the label of the first step
	try {
		KORVINA::Interface iface;
		iface.m_type = KORVINA::Interface::IT_EngineeringIndoor;
		iface.m_climateTypeIndoor = m_indoorType;
		m_storeInterface(iface);

		KORVINA::Interface detailed;
		std::vector<KORVINA::BoundaryCond> bcs;
		std::vector<KORVINA::ClimateCond> ccs;
		iface.generateDetailedInterface(detailed, bcs, ccs);
		KORVINA::InterfaceModelBase * model = detailed.interfaceModel();
		if (model == nullptr || !model->completeClimateData(ccs, &climateData, false, KORVINA::ClimateDataFileOptions())) {
			m_labelCalculationError->setText(tr("Completing climate data has failed!"));
			return;
		}

		const KORVINA::ClimateCond * temperature = nullptr;
		const KORVINA::ClimateCond * humidity = nullptr;
		for (const KORVINA::ClimateCond & cc : ccs) {
			if (cc.m_type == KORVINA::ClimateCond::CT_Temperature)
				temperature = &cc;
			else if (cc.m_type == KORVINA::ClimateCond::CT_RelativeHumidity)
				humidity = &cc;
		}
		if (temperature == nullptr || humidity == nullptr) {
			m_labelCalculationError->setText(tr("Completing climate data has failed!"));
			return;
		}

		ZEK::UnitVector xT;
		xT.m_unit = ZEK::Unit("s");
		xT.m_data = temperature->m_data.x();
		xT.convert(ZEK::Unit("d"));
		ZEK::UnitVector yT;
		yT.m_unit = ZEK::Unit("K");
		yT.m_data = temperature->m_data.y();
		yT.convert(ZEK::Unit("C"));
		setSeries(m_chartModelIndoorT, xT, yT, "#a00000");

		ZEK::UnitVector xRH;
		xRH.m_unit = ZEK::Unit("s");
		xRH.m_data = humidity->m_data.x();
		xRH.convert(ZEK::Unit("d"));
		ZEK::UnitVector yRH;
		yRH.m_unit = ZEK::Unit("---");
		yRH.m_data = humidity->m_data.y();
		yRH.convert(ZEK::Unit("%"));
		setSeries(m_chartModelIndoorRH, xRH, yRH, "#100090");

		if (m_additionalCharting) {
			Result result;
			result.m_time = xRH;
			result.m_temperature = temperature->m_data.y();
			result.m_relativeHumidity = humidity->m_data.y();
			result.m_climateData = &climateData;
			m_additionalCharting(result);
		}
	}
	catch (...) {
		// ZEK::Exception or any other: the run ends with the label of the first step
		m_labelCalculationError->setText(tr("Invalid/missing input data. Cannot compute indoor climate."));
		return;
	}

	m_labelCalculationError->setVisible(false);
	m_setChartsVisible(true);
}


void KorGeneratedIndoorClimatePreview::setSeries(GRAFO::LineSeriesContentModel * model, const ZEK::UnitVector & x,
	const ZEK::UnitVector & y, const char * color)
{
	if (model->seriesCount() == 0) {
		model->addDataSet(x, y, QString());
		model->setSeriesData(QColor(color), 0, GRAFO::AbstractLineSeriesModel::SeriesPenColor);
	}
	else {
		model->setDataSetValues(0, x, y);
	}
}
