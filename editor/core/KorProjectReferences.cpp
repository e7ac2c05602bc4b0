/*
 * Replaces a name wherever the project stores it as a plain string, by walking the lists concerned
 * and comparing each stored string with the old name. The four public methods differ in the lists
 * and members they visit and share the local rename(). The item that bears the name is not changed
 * here, and the new name is not compared with names already in use: references renamed to an
 * existing name can no longer be told apart from that name's own.
 */
#include "KorProjectReferences.h"

#include <KORVINA/Project.h>

namespace {

// Takes the string by reference, so the new name lands in the project itself; the match is exact
// and case-sensitive.
void rename(std::string & reference, const std::string & oldName, const std::string & newName) {
	if (reference == oldName)
		reference = newName;
}

} // namespace


void KorProjectReferences::renameClimateCondition(KORVINA::Project & project, const std::string & oldName,
	const std::string & newName)
{
	if (oldName.empty())
		return;
	for (KORVINA::BoundaryCond & bc : project.m_conditions.m_boundaryConditions)
		for (std::string & ref : bc.m_ccReferences)
			rename(ref, oldName, newName);
	for (KORVINA::FieldCond & fc : project.m_conditions.m_fieldConditions)
		for (std::string & ref : fc.m_ccReferences)
			rename(ref, oldName, newName);
}


void KorProjectReferences::renameSchedule(KORVINA::Project & project, const std::string & oldName,
	const std::string & newName)
{
	if (oldName.empty())
		return;
	for (KORVINA::BoundaryCond & bc : project.m_conditions.m_boundaryConditions)
		rename(bc.m_scheduleName, oldName, newName);
	for (KORVINA::FieldCond & fc : project.m_conditions.m_fieldConditions)
		rename(fc.m_scheduleName, oldName, newName);
}


void KorProjectReferences::renameBoundaryCondition(KORVINA::Project & project, const std::string & oldName,
	const std::string & newName)
{
	if (oldName.empty())
		return;
	for (KORVINA::Interface & iface : project.m_conditions.m_interfaces)
		for (std::string & ref : iface.m_bcReferences)
			rename(ref, oldName, newName);
}


void KorProjectReferences::renameOutputGrid(KORVINA::Project & project, const std::string & oldName,
	const std::string & newName)
{
	if (oldName.empty())
		return;
	for (KORVINA::OutputFile & of : project.m_outputs.m_outputFiles)
		rename(of.m_gridName, oldName, newName);
}
