/*
 * Keeps quantities in a list in the order they were added, with a map from type and name to the
 * position in that list. Lookups by type and name go through the map, searches by name alone scan
 * the list. Entries are appended or overwritten in place, never removed or reordered here, so
 * stored positions stay valid. File text reaches both containers through readFromFile() and
 * read().
 */
#include <ZEK/QuantityManager.h>

#include <fstream>
#include <iterator>

#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/Path.h>
#include <ZEK/StringUtils.h>

namespace ZEK {

void QuantityManager::addQuantity(const Quantity & quantity) {
	Key key(quantity.m_type, quantity.m_name);
	if (m_index.find(key) != m_index.end())
		throw Exception(MessageFormatter("Quantity with ID name '%1' already exists in list.").arg(quantity.m_name),
			"[QuantityManager::addQuantity]");
	m_quantities.push_back(quantity);
	// Taken after the append: the third quantity gets position 2.
	m_index[key] = static_cast<unsigned int>(m_quantities.size() - 1);
}


// Only type and name of the argument count. An absent quantity gives the largest unsigned value
// instead of an exception, so test for it before using the result.
unsigned int QuantityManager::index(const Quantity & quantity) const {
	std::map<Key, unsigned int>::const_iterator it = m_index.find(Key(quantity.m_type, quantity.m_name));
	if (it == m_index.end())
		return static_cast<unsigned int>(-1);
	return it->second;
}


Quantity & QuantityManager::quantity(Quantity::type_t type, const std::string & name) {
	// The const reference selects the const overload; a plain call would recurse endlessly.
	// Callers must not change type or name through the result, as the map key would not follow.
	const QuantityManager & self = *this;
	return const_cast<Quantity &>(self.quantity(type, name));
}


const Quantity & QuantityManager::quantity(Quantity::type_t type, const std::string & name) const {
	std::map<Key, unsigned int>::const_iterator it = m_index.find(Key(type, name));
	if (it == m_index.end()) {
		// type2string() is called only for types in range; a type of -1 is reported as the number.
		const std::string typeText = (type >= 0 && type < Quantity::NUM_TYPES) ? Quantity::type2string(type)
																			   : std::to_string(static_cast<int>(type));
		throw Exception(MessageFormatter("Unknown quantity '%1::%2'.").arg(typeText).arg(name),
			"[QuantityManager::quantity]");
	}
	return m_quantities[it->second];
}


std::set<Quantity> QuantityManager::quantitiesWithName(const std::string & name) const {
	std::set<Quantity> res;
	for (const Quantity & q : m_quantities) {
		if (q.m_name == name)
			res.insert(q);
	}
	return res;
}


const Quantity & QuantityManager::firstQuantityWithName(const std::string & name) const {
	for (const Quantity & q : m_quantities) {
		if (q.m_name == name)
			return q;
	}
	throw Exception(MessageFormatter("Unknown or undefined quantity '%1' (check/regenerate quantity list).").arg(name),
		"[Quantity::firstQuantityWithName]");
}


// Definitions read before a failing line stay in the list.
void QuantityManager::read(const std::string & text) {
	std::vector<std::string> lines;
	explode(text, lines, '\n', false);
	for (std::string line : lines) {
		// Stripping the carriage return lets files with Windows line ends parse alike.
		trim(line, " \t\r");
		if (line.empty() || line[0] == '#')
			continue;
		Quantity q;
		try {
			q.read(line);
		}
		catch (Exception & ex) {
			throw Exception(ex, MessageFormatter("Cannot read quantity definition from line '%1'.").arg(line),
				"[QuantityManager::read]");
		}
		Key key(q.m_type, q.m_name);
		std::map<Key, unsigned int>::const_iterator it = m_index.find(key);
		if (it == m_index.end()) {
			m_quantities.push_back(q);
			m_index[key] = static_cast<unsigned int>(m_quantities.size() - 1);
		}
		else {
			postFormattedMessage(MessageFormatter("Replacing quantity '%1::%2' with new definition.\n")
				.arg(Quantity::type2string(q.m_type)).arg(q.m_name), MessageType::Progress, "QuantityManager::read", 1);
			// Same position, so the map needs no update.
			m_quantities[it->second] = q;
		}
	}
}


void QuantityManager::readFromFile(const Path & path) {
	const char * const FUNC_ID = "[QuantityManager::readFromFile]";
	std::ifstream in;
	if (!openInputFileStream(in, path))
		throw Exception(MessageFormatter("Cannot open quantity file '%1'.").arg(path), FUNC_ID);
	// The extra parentheses keep this from being parsed as a function declaration.
	std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	try {
		read(text);
	}
	catch (Exception & ex) {
		throw Exception(ex, MessageFormatter("Error reading quantity file '%1'.").arg(path), FUNC_ID);
	}
}

} // namespace ZEK
