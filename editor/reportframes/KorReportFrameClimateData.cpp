#include "KorReportFrameClimateData.h"

#include <KORVINA/Project.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Exception.h>

#include "KorProjectHandler.h"

namespace KorReportFrameClimateData {

ZEK::Path climateFile(const KORVINA::Project * project) {
	if (project == nullptr || !project->m_init.m_climateDataFilePath.isValid())
		return ZEK::Path();
	const ZEK::Path & path = project->m_init.m_climateDataFilePath;
	KorProjectHandler * handler = KorProjectHandler::instance();
	try {
		if (handler != nullptr && handler->isValid())
			return handler->replacePathPlaceholders(path);
		// no project open in the handler: there is no project directory
		return KorProjectHandler::resolvePath(path, *project, QString());
	}
	catch (ZEK::Exception &) {
		// placeholders that cannot be resolved: the report names the path as stored
		return path;
	}
}


ZEK::UnitVector timeAxis(const WTX::ClimateDataLoader & loader) {
	ZEK::UnitVector axis;
	if (!loader.m_dataTimePoints.empty()) {
		axis.m_data = loader.m_dataTimePoints;
		axis.m_unit = ZEK::Unit("s");
	}
	else {
		axis.m_data.resize(static_cast<std::size_t>(HOURS_PER_YEAR));
		for (std::size_t i = 0; i < axis.m_data.size(); ++i)
			axis.m_data[i] = static_cast<double>(i);
		axis.m_unit = ZEK::Unit("h");
	}
	axis.convert(ZEK::Unit("h"));
	return axis;
}


double perYearFactor(double duration) {
	if (duration > HOURS_PER_YEAR)
		return HOURS_PER_YEAR / duration;
	return 1.0;
}


QString failureHeading(const QString & label, const ZEK::Exception & ex) {
	return QString("<h2>%1: %2</h2>").arg(label, QString::fromStdString(ex.what()).toHtmlEscaped());
}

} // namespace KorReportFrameClimateData
