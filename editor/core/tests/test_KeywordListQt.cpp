/*
 * Checks the texts KeywordListQt returns: the plain descriptions when no translator is installed,
 * translated ones when a translator knows its context, and an exception for unknown keywords. A
 * small translator that prefixes texts makes a translation visible without a translation file. It
 * is installed for one block at a time, so the tests do not affect each other.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QCoreApplication>
#include <QTranslator>

#include <KORVINA/Init.h>
#include <KORVINA/Interface.h>
#include <KORVINA/KeywordList.h>
#include <PORA/KeywordList.h>
#include <PORA/Material.h>
#include <ZEK/Exception.h>
#include <ZEK/Quantity.h>

#include "KeywordListQt.h"

namespace {

/*! Translates every text of one context by putting "[de] " in front. */
class PrefixTranslator : public QTranslator {
public:
	explicit PrefixTranslator(const char * context) : m_context(context) {}
	// A QTranslator without a loaded file reports itself as empty, but this one has texts to give.
	bool isEmpty() const override { return false; }
	QString translate(const char * context, const char * sourceText, const char * = nullptr, int = -1) const override {
		// QByteArray compares the characters, not the pointers. The null string tells Qt to go on
		// to the next translator and in the end to the source text.
		if (m_context != context)
			return QString();
		return "[de] " + QString::fromUtf8(sourceText);
	}
private:
	QByteArray	m_context;
};

/*! Installs the translator for the lifetime of the object. */
class InstalledTranslator {
public:
	// The member is complete before it is installed, and the destructor removes it before it is
	// destroyed, so Qt holds no dangling pointer.
	explicit InstalledTranslator(const char * context) : m_translator(context) {
		QCoreApplication::installTranslator(&m_translator);
	}
	~InstalledTranslator() { QCoreApplication::removeTranslator(&m_translator); }
private:
	PrefixTranslator	m_translator;
};

std::vector<ZEK::Quantity> quantities() {
	// The second entry's name and description differ, which shows which of the two is returned;
	// its umlaut also tests the UTF-8 conversion.
	return {
		ZEK::Quantity(ZEK::Quantity::STATE, "Temperature", "Temperature", ZEK::Unit("C"), ZEK::Color(192, 64, 0)),
		ZEK::Quantity(ZEK::Quantity::FLUX, "HeatFlux", "Wärmestrom", ZEK::Unit("W/m2"), ZEK::Color(200, 0, 0))
	};
}

} // namespace


TEST(KeywordListQt, UntranslatedTextsAreTheEnglishDescriptions) {
	const struct Case {
		const char *	category;
		int				index;
		const char *	expected;
	} cases[] = {
		{ "Interface::type_t", KORVINA::Interface::IT_EngineeringIndoor, "Standard interface for indoor climate" },
		{ "Interface::type_t", KORVINA::Interface::IT_External,
		  "Functional Mockup Interface (FMI) for quantity exchange to external simulation models" },
		// UTF-8 texts stay intact
		{ "Init::flag_t", KORVINA::Init::F_UseUpperTemperatureLimit,
		  "If enabled a upper temperature limit of 100°C is used for hygrothermal simulations." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.expected);
		EXPECT_EQ(QString::fromUtf8(c.expected), KeywordListQt::description(c.category, c.index));
	}

	// Compared with the material list itself, so a new wording there does not break the test.
	EXPECT_EQ(QString::fromUtf8(PORA::KeywordList::Description("Material::ParaTransport", PORA::Material::MP_LAMBDA)),
			  KeywordListQt::materialDescription("Material::ParaTransport", PORA::Material::MP_LAMBDA));
	const std::vector<ZEK::Quantity> list = quantities();
	EXPECT_EQ("Temperature", KeywordListQt::quantityDescription(list, 0));
	// The index is the position in the list: 1 picks the second entry, whatever its name.
	EXPECT_EQ(QString::fromUtf8("Wärmestrom"), KeywordListQt::quantityDescription(list, 1));
}


TEST(KeywordListQt, TranslationsComeFromTheKeywordListContext) {
	const std::vector<ZEK::Quantity> list = quantities();
	{
		// The block limits the translator's life; otherwise it would still answer in the second
		// half.
		const InstalledTranslator translator("KeywordListQt");
		EXPECT_EQ("[de] Standard interface for outdoor climate",
				  KeywordListQt::description("Interface::type_t", KORVINA::Interface::IT_EngineeringOutdoor));
		EXPECT_EQ("[de] " + QString::fromUtf8(PORA::KeywordList::Description("Material::ParaTransport", PORA::Material::MP_MEW)),
				  KeywordListQt::materialDescription("Material::ParaTransport", PORA::Material::MP_MEW));
		EXPECT_EQ(QString::fromUtf8("[de] Wärmestrom"), KeywordListQt::quantityDescription(list, 1));
	}
	{
		// a translation of another context is not used
		const InstalledTranslator translator("KorSettings");
		EXPECT_EQ("Standard interface for outdoor climate",
				  KeywordListQt::description("Interface::type_t", KORVINA::Interface::IT_EngineeringOutdoor));
		EXPECT_EQ("Temperature", KeywordListQt::quantityDescription(list, 0));
	}
}


TEST(KeywordListQt, UnknownKeywordsThrow) {
	// An unknown category throws, and so does an index outside a known category; the material list
	// has its own check.
	EXPECT_THROW(KeywordListQt::description("Interface::no_such_t", 0), ZEK::Exception);
	EXPECT_THROW(KeywordListQt::description("Interface::type_t", KORVINA::Interface::NUM_IT), ZEK::Exception);
	EXPECT_THROW(KeywordListQt::materialDescription("Material::NoSuchEnum", 0), ZEK::Exception);
}
