#ifndef KorRunningSolverCheckH
#define KorRunningSolverCheckH

#include <QString>
#include <QStringList>

/*! Whether a running solver holds the place a file is about to be written to.

	A solver (or co-simulation instance) keeps its files in its output root while it runs and
	holds the root's lock; nothing the user has the editor write may land there. Where a file
	lands is not always where its name seems to lie: the name may be a link (to a file, to another
	link, or to a file not there yet, which the write then makes), and every folder on the way may
	be a link as well.
*/
namespace KorRunningSolverCheck {

/*! Why nothing is written at path (a file, or with namesBelow the folder the relative names are
	written into): path, a folder above it, a name below it or a folder on the way of one is the
	output root of a running solver, whose lock a live process holds. Checked are the folders as
	named and where they and the names really lead: every link on the way is followed as the
	system follows it when the file is made (a link as the last part of the name too, a chain of
	links, a link to something not there yet). The text names the folder and the process; empty
	when no running solver holds any of them. */
QString runningSolverAt(const QString & path, const QStringList & namesBelow = QStringList());

} // namespace KorRunningSolverCheck

#endif // KorRunningSolverCheckH
