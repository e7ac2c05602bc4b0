#include "KorUndoCommandBase.h"

#include <exception>
#include <string>

#include <tinyxml.h>

#include <KORVINA/Project.h>
#include <KORVINA/ProjectFileWriter.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>

#include "KorAppInterface.h"
#include "KorProjectHandler.h"

namespace {

/*! True while a command is tried out before it is pushed: its reports are then held back. */
bool g_tryingOut = false;

/*! The open project as its file would be written, with every value (also those equal to the
	defaults); false when the document cannot be built. */
bool projectText(const KORVINA::Project & p, std::string & text) {
	try {
		TiXmlDocument doc;
		TiXmlElement * root = KORVINA::ProjectFileWriter::createDocument(doc);
		p.writeProjectInfoXML(root);
		p.writeDirectoryPlaceholdersXML(root);
		p.m_init.writeXML(root, true);
		p.m_materials.writeXML(root, true);
		p.m_disc.writeXML(root);
		p.m_conditions.writeXML(root, true);
		p.m_outputs.writeXML(root, true);
		p.m_assignments.writeXML(root, true);
		p.m_assessment.writeXML(root, true);
		TiXmlPrinter printer;
		doc.Accept(&printer);
		text = printer.CStr();
		// the writers leave out records that are not complete yet (a material reference without
		// file): their number and the references' own fields count as well
		const KORVINA::Conditions & c = p.m_conditions;
		for (size_t n : { c.m_interfaces.size(), c.m_schedules.size(), c.m_climateConditions.size(),
						  c.m_boundaryConditions.size(), c.m_initialConditions.size(), c.m_fieldConditions.size(),
						  c.m_contactConditions.size(), c.m_solutionDefinitions.size(), p.m_outputs.m_grids.size(),
						  p.m_outputs.m_outputFiles.size(), p.m_materials.m_materials.size(), p.m_assignments.m_assignments.size() })
			text += " " + std::to_string(n);
		for (const KORVINA::MaterialReference & m : p.m_materials.m_materials)
			text += "\n" + m.m_displayName + "|" + m.m_filename.str() + "|" + std::to_string(m.m_color.toARGB())
				+ "|" + std::to_string(m.m_hatchCode);
		for (const KORVINA::ClimateCond & cc : c.m_climateConditions)
			text += "\n" + cc.m_name;
		for (const KORVINA::BoundaryCond & bc : c.m_boundaryConditions)
			text += "\n" + bc.m_name;
		return true;
	}
	catch (...) {
		return false;
	}
}

/*! True when the command leaves the open project as it is (an OK in a dialog that changed
	nothing): it is run and undone once with its reports held back, and the project compared
	as it would be written. A project that cannot be written counts as changed. */
bool changesNothing(QUndoCommand * command) {
	KorProjectHandler * handler = KorProjectHandler::instance();
	if (handler == nullptr || !handler->isValid())
		return false;
	const KORVINA::Project & p = handler->project();
	std::string before, after;
	if (!projectText(p, before))
		return false;
	bool same = false;
	g_tryingOut = true;
	try {
		command->redo();
		same = projectText(p, after) && after == before;
		command->undo();
	}
	catch (...) {
		g_tryingOut = false;
		throw;
	}
	g_tryingOut = false;
	return same;
}

} // namespace


void KorUndoCommandBase::push(QUndoCommand * command) {
	if (KorAppInterface::instance() == nullptr) {
		delete command;
		throw ZEK::Exception("No undo stack to push the command onto.", "[KorUndoCommandBase::push]");
	}
	// a step that changes nothing is no step: no undo entry, and the project stays unmodified
	if (changesNothing(command)) {
		delete command;
		return;
	}
	KorAppInterface::instance()->addUndoCommand(command);
}


KORVINA::Project & KorUndoCommandBase::theProject() {
	return KorProjectHandler::instance()->project();
}


void KorUndoCommandBase::report(int modificationType, void * data) {
	if (g_tryingOut)
		return;
	// redo() and undo() must never throw: the undo stack would lose the step while the project
	// keeps the change. A view that cannot show the change says why in the log.
	try {
		KorProjectHandler::instance()->setModified(modificationType, data);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
	}
	catch (std::exception & ex) {
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, "[KorUndoCommandBase::report]", -1);
	}
}
