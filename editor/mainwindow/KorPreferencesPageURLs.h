#ifndef KorPreferencesPageURLsH
#define KorPreferencesPageURLsH

#include <QWidget>

namespace Ui {
	class KorPreferencesPageURLs;
}

/*! Preferences page "URLs": the table of web addresses, in English or German. Shown only; the
	chosen language applies the next time the page is filled. */
class KorPreferencesPageURLs : public QWidget {
	Q_OBJECT
public:
	explicit KorPreferencesPageURLs(QWidget * parent);
	~KorPreferencesPageURLs() override;

	/*! Fills the ten rows: key without its "URL" prefix, address in the chosen language. */
	void updateUi();
	/*! Nothing to store; true. */
	bool storeConfig();

	/*! The form (for tests). */
	Ui::KorPreferencesPageURLs * ui() const { return m_ui; }

private:
	Ui::KorPreferencesPageURLs *	m_ui;
};

#endif // KorPreferencesPageURLsH
