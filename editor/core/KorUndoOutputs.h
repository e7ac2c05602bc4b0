#ifndef KorUndoOutputsH
#define KorUndoOutputsH

#include <QString>

#include <ZEK/Flag.h>
#include <ZEK/Parameter.h>
#include <ZEK/Unit.h>

#include "KorUndoCommandBase.h"

/*! Exchanges the output settings: binary format, time unit, maximum hygric relative humidity and
	the precision of text output. */
class KorUndoOutputs : public KorUndoCommandBase {
public:
	KorUndoOutputs(const QString & text, const ZEK::Flag & binaryFormat, const ZEK::Unit & timeUnit,
		const ZEK::Parameter & maximumHygricRH, int asciiPrecision);

	void undo() override;
	void redo() override;

private:
	ZEK::Flag		m_binaryFormat;
	ZEK::Unit		m_timeUnit;
	ZEK::Parameter	m_maximumHygricRH;
	int				m_asciiPrecision;
};

#endif // KorUndoOutputsH
