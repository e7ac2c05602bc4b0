/*
 * Swaps four output settings of the project with the values held by the command; the other outputs
 * data stays untouched. Each swap leaves the former value in the member, which makes redo the same
 * operation as undo.
 */
#include "KorUndoOutputs.h"

#include <utility>

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"

KorUndoOutputs::KorUndoOutputs(const QString & text, const ZEK::Flag & binaryFormat, const ZEK::Unit & timeUnit,
	const ZEK::Parameter & maximumHygricRH, int asciiPrecision) :
	m_binaryFormat(binaryFormat),
	m_timeUnit(timeUnit),
	m_maximumHygricRH(maximumHygricRH),
	m_asciiPrecision(asciiPrecision)
{
	setText(text);
}


void KorUndoOutputs::undo() {
	KORVINA::Outputs & outputs = theProject().m_outputs;
	std::swap(outputs.m_binaryFormat, m_binaryFormat);
	std::swap(outputs.m_timeUnit, m_timeUnit);
	std::swap(outputs.m_para[KORVINA::Outputs::P_MaximumHygricRH], m_maximumHygricRH);
	// the parameter keeps its name
	std::swap(outputs.m_intpara[KORVINA::Outputs::IP_AsciiPrecision].value, m_asciiPrecision);
	// One report covers all four settings, after the last of them is exchanged.
	report(KorProjectHandler::OutputsModified);
}


void KorUndoOutputs::redo() {
	undo();
}
