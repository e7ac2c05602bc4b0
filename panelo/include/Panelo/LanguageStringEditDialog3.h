#ifndef Panelo_LanguageStringEditDialog3H
#define Panelo_LanguageStringEditDialog3H

#include <string>

#include <QDialog>

namespace Panelo {

class LanguageStringEditWidget3;

/*! Dialog around the three-language editor with OK and Cancel. */
class LanguageStringEditDialog3 : public QDialog {
	Q_OBJECT
public:
	LanguageStringEditDialog3(const std::string & currentLanguage, bool showLanguageSelection,
		QWidget * parent = nullptr);

	LanguageStringEditWidget3 * m_widget;
};

} // namespace Panelo

#endif // Panelo_LanguageStringEditDialog3H
