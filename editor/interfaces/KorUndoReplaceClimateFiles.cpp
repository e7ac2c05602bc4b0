#include "KorUndoReplaceClimateFiles.h"

#include <exception>
#include <string>

#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/Path.h>
#include <ZEK/SafeFileReplacement.h>

KorUndoReplaceClimateFiles::KorUndoReplaceClimateFiles(const QString & text, const std::vector<File> & files) :
	m_files(files)
{
	setText(text);
}


void KorUndoReplaceClimateFiles::undo() {
	write(true);
}


void KorUndoReplaceClimateFiles::redo() {
	if (m_inPlace) {
		m_inPlace = false;
		return;
	}
	write(false);
}


void KorUndoReplaceClimateFiles::write(bool old) {
	const char * const FUNC_ID = "[KorUndoReplaceClimateFiles::write]";
	for (const File & file : m_files) {
		const QByteArray & bytes = old ? file.m_old : file.m_new;
		try {
			ZEK::SafeFileReplacement::replace(ZEK::Path(file.m_path.toStdString()),
				std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), FUNC_ID);
		}
		catch (ZEK::Exception & ex) {
			ex.writeMessageStack();
		}
		catch (std::exception & ex) {
			ZEK::postMessage(ex.what(), ZEK::MessageType::Error, FUNC_ID, -1);
		}
	}
}
