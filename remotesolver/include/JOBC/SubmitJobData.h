#ifndef JOBC_SubmitJobDataH
#define JOBC_SubmitJobDataH

#include <QByteArray>
#include <QString>

namespace JOBC {

/*! The values of a submit message (type 3). */
struct SubmitJobData {
	QString		solverName;
	QString		projectFileName;
	QString		packageFileName;
	QString		solverArguments;
	/*! 1 for the slow queue, 0 for the fast queue. */
	int			slowQueue = 0;

	/*! Writes header and text part of the submit message into msg. The total size in the header
		is the head's own length; the sender adds the package size. */
	void buildMessageHead(QByteArray & msg) const;
	/*! The text part: the five values separated by line feeds. */
	QString text() const;
	/*! Why the values cannot be sent (a value holding a line feed or another control character
		would shift the values after it); empty when they can. */
	QString problem() const;
};

} // namespace JOBC

#endif // JOBC_SubmitJobDataH
