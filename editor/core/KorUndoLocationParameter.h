#ifndef KorUndoLocationParameterH
#define KorUndoLocationParameterH

#include <QCoreApplication>

#include <ZEK/Flag.h>
#include <ZEK/IntParameter.h>
#include <ZEK/Parameter.h>
#include <ZEK/Path.h>

#include "KorUndoCommandBase.h"

/*! Exchanges the climate data file and the location of the Init block (custom-location flag,
	latitude, longitude, time zone, albedo). */
class KorUndoLocationParameter : public KorUndoCommandBase {
	Q_DECLARE_TR_FUNCTIONS(KorUndoLocationParameter)
public:
	KorUndoLocationParameter(const ZEK::Path & climateDataFilePath, const ZEK::Flag & useCustomLocation,
		const ZEK::Parameter & latitude, const ZEK::Parameter & longitude, const ZEK::IntParameter & timeZone,
		const ZEK::Parameter & albedo);

	void undo() override;
	void redo() override;

private:
	ZEK::Path			m_climateDataFilePath;
	ZEK::Flag			m_useCustomLocation;
	ZEK::Parameter		m_latitude;
	ZEK::Parameter		m_longitude;
	ZEK::IntParameter	m_timeZone;
	ZEK::Parameter		m_albedo;
};

#endif // KorUndoLocationParameterH
