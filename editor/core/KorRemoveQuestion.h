#ifndef KorRemoveQuestionH
#define KorRemoveQuestionH

#include <QSet>
#include <QString>

/*! Asks whether an item that other items still use should be removed anyway. */
class KorRemoveQuestion {
public:
	/*! True when there are no users or the user answers Yes to the question, whose "%1" is
		replaced by the names of the users. */
	static bool confirm(const QSet<QString> & users, const QString & title, const QString & question);
};

#endif // KorRemoveQuestionH
