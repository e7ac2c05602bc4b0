/*
 * Changes the climate file path, the custom-location flag and four location values of the
 * project's Init block in one undo step, by swapping them with stored copies.
 */
#include "KorUndoLocationParameter.h"

#include <utility>

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"

KorUndoLocationParameter::KorUndoLocationParameter(const ZEK::Path & climateDataFilePath, const ZEK::Flag & useCustomLocation,
	const ZEK::Parameter & latitude, const ZEK::Parameter & longitude, const ZEK::IntParameter & timeZone,
	const ZEK::Parameter & albedo) :
	m_climateDataFilePath(climateDataFilePath),
	m_useCustomLocation(useCustomLocation),
	m_latitude(latitude),
	m_longitude(longitude),
	m_timeZone(timeZone),
	m_albedo(albedo)
{
	setText(tr("Climate location changed"));
}


void KorUndoLocationParameter::undo() {
	// Only these six members are exchanged; the rest of Init keeps its current values.
	KORVINA::Init & init = theProject().m_init;
	std::swap(init.m_climateDataFilePath, m_climateDataFilePath);
	std::swap(init.m_flags[KORVINA::Init::F_UseCustomLocation], m_useCustomLocation);
	std::swap(init.m_para[KORVINA::Init::P_Latitude], m_latitude);
	std::swap(init.m_para[KORVINA::Init::P_Longitude], m_longitude);
	std::swap(init.m_intpara[KORVINA::Init::IP_TimeZone], m_timeZone);
	std::swap(init.m_para[KORVINA::Init::P_Albedo], m_albedo);
	// Reported once, after the last swap, so receivers see the new location as a whole.
	report(KorProjectHandler::ClimateLocationModified);
}


void KorUndoLocationParameter::redo() {
	undo();
}
