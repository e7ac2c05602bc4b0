#ifndef KorUndoCommandBaseH
#define KorUndoCommandBaseH

#include <cstdint>

#include <QUndoCommand>

namespace KORVINA {
	class Project;
}

/*! Base of every undo command. A command keeps by value what its change needs; its undo() and
	redo() change the open project and end by reporting the change to the project handler.
*/
class KorUndoCommandBase : public QUndoCommand {
public:
	/*! Hands the new command to the undo stack, which runs its redo() before returning and
		takes ownership. */
	static void push(QUndoCommand * command);

protected:
	/*! The open project, for writing. */
	static KORVINA::Project & theProject();
	/*! Reports the change to the project handler (the last step of every undo and redo). */
	static void report(int modificationType, void * data = nullptr);
	/*! A list number or definition type, carried as the value of the data pointer. */
	static void * numberAsData(int number) { return reinterpret_cast<void *>(static_cast<std::intptr_t>(number)); }
};

#endif // KorUndoCommandBaseH
