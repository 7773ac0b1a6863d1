// The help pages in resources/help: every topic the program opens has a page, every link stays
// inside the folder and resolves (anchors included), every page is reachable from the contents,
// has a title matching its heading, and is plain self-contained HTML5. The checks run on the
// real folder and, to show that they catch faults, on small folders made here with one fault each.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/Cgobject.h"
#include "persistence/cCircuitFile.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The topics the devices carry: F1 on a selected device opens these.
const std::vector<std::string> kDeviceTopics = {
    "annotation.htm",     "tristate.htm",       "GateInverter.htm",
    "GateAND.htm",        "GateNAND.htm",       "GateOR.htm",
    "GateNOR.htm",        "GateXOR.htm",        "GateXNOR.htm",
    "powersupply.htm",    "deviceclock.htm",    "sequencegenerator.htm",
    "outputLED.htm",      "output7segment.htm", "DeviceNumericOutput.htm",
    "FlipFlopRS.htm",     "FlipFlopDType.htm",  "FlipFlopJK.htm",
    "devicetag.htm",      "deviceswitch.htm",   "interactiveinput.htm",
    "MemoryOverview.htm",
};

// The topics the windows' help commands open.
const std::vector<std::string> kWindowTopics = {
    "partscentre.htm",    "LogicHistory.htm",         "MacroAssignDatasheet.htm",
    "TemplateEditor.htm", "MemoryContentsWindow.htm",
};

// The contents (the default topic) and the guides it leads to.
const std::vector<std::string> kGuideTopics = {"index.htm", "editing.htm", "macros.htm",
                                               "simulation.htm"};

// Every device page has these sections (h2 headings with these ids), in this order.
const std::vector<std::string> kDeviceSections = {"pins", "behaviour", "editing", "example",
                                                  "see-also"};
// Every other page but the contents has a "See also" section.
const std::vector<std::string> kOtherSections = {"see-also"};

// These have no closing tag, so MarkupProblems must keep them off its stack of open elements. The
// names are in lower case because TagsOf delivers them so.
const std::set<std::string> kVoidElements = {"area",   "base",  "br",    "col",  "embed",
                                             "hr",     "img",   "input", "link", "meta",
                                             "source", "track", "wbr"};
// Elements that would run code, load from elsewhere or style a page apart from style.css.
const std::set<std::string> kForbiddenElements = {"script", "iframe", "object",
                                                  "embed",  "style",  "base"};

// A help folder held in memory. The checks take this and not a path, so they run alike on the real
// folder and on the small ones built in the tests. A page belongs in both members: links are
// looked up in Files, anchors and contents in Pages.
struct THelpFolder {
  std::map<std::string, std::string> Pages;  // every .htm file: name -> text
  std::set<std::string> Files;               // the names of all regular files, pages included
};

// One tag as written in the page. An opening tag and its closing tag are two entries; the text
// between them is not kept.
struct TTag {
  bool Closing = false;
  bool SelfClosing = false;
  std::string Name;                               // lower case
  // An attribute written without a value is not recorded, and of a repeated attribute the last
  // value stays.
  std::map<std::string, std::string> Attributes;  // names in lower case
};

std::string Lower(std::string text) {
  // The character goes through unsigned char because std::tolower is undefined for negative
  // values, which the bytes of UTF-8 text can be where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string ReadFile(const fs::path& path) {
  // Binary mode keeps the bytes as they are on disk, which the UTF-8 check depends on. A file that
  // cannot be opened reads as empty text, and the page checks then report it.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Looks at the folder itself and not at subfolders. The extension must be exactly .htm, in lower
// case, for a file to count as a page. A missing folder makes directory_iterator throw.
THelpFolder ReadHelpFolder(const fs::path& folder) {
  THelpFolder help;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    help.Files.insert(name);
    if (entry.path().extension() == ".htm") help.Pages[name] = ReadFile(entry.path());
  }
  return help;
}

// Finds tags by pattern, in page order, without building a tree. A tag runs to the first >, so
// attribute values must not contain one. The doctype is passed over because a letter must follow <
// or </, but a tag written inside a comment is found like any other.
std::vector<TTag> TagsOf(const std::string& page) {
  // For <link href="style.css" /> the groups are an empty slash, the name "link", and the rest up
  // to the >, trailing slash included. The delimiter re is needed because the attribute pattern
  // contains )" and that would end a plain raw string.
  static const std::regex tagPattern(R"re(<(/?)([A-Za-z][A-Za-z0-9]*)([^>]*)>)re");
  // The value lands in group 2, 3 or 4, depending on whether it has double quotes, single quotes
  // or none.
  static const std::regex attributePattern(
      R"re(([A-Za-z_:][-A-Za-z0-9_:.]*)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'=<>`]+)))re");
  std::vector<TTag> tags;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), tagPattern);
       it != std::sregex_iterator(); ++it) {
    TTag tag;
    tag.Closing = (*it)[1].length() > 0;
    tag.Name = Lower((*it)[2].str());
    // Kept in a variable because the attribute iterator below points into this string while it
    // runs.
    const std::string attributes = (*it)[3].str();
    // The slash of <br /> is the last character before the >, so it ends the attribute text.
    tag.SelfClosing = !attributes.empty() && attributes.back() == '/';
    for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), attributePattern);
         a != std::sregex_iterator(); ++a) {
      // Asks which group matched, not which has text: href="" matches group 2 with nothing in it,
      // and that empty value must be kept for LinkProblems to report.
      const std::string value = (*a)[2].matched   ? (*a)[2].str()
                                : (*a)[3].matched ? (*a)[3].str()
                                                  : (*a)[4].str();
      tag.Attributes[Lower((*a)[1].str())] = value;
    }
    tags.push_back(std::move(tag));
  }
  return tags;
}

// A set, so an id used twice appears once here; MarkupProblems looks for repeats itself.
std::set<std::string> IdsOf(const std::string& page) {
  std::set<std::string> ids;
  for (const TTag& tag : TagsOf(page)) {
    if (const auto id = tag.Attributes.find("id"); id != tag.Attributes.end())
      ids.insert(id->second);
  }
  return ids;
}

// Every href and src of the page.
std::vector<std::string> LinksOf(const std::string& page) {
  // Takes the attributes of whatever element has them, so the style sheet in the head and the
  // pictures are checked like the links in the text.
  std::vector<std::string> links;
  for (const TTag& tag : TagsOf(page)) {
    for (const char* attribute : {"href", "src"}) {
      if (const auto link = tag.Attributes.find(attribute); link != tag.Attributes.end())
        links.push_back(link->second);
    }
  }
  return links;
}

// The text between the first <name> and </name>, tags removed and white space collapsed;
// count receives how many such elements the page has.
std::string ElementText(const std::string& page, const std::string& name, int& count) {
  // White space must precede any attributes, so a longer element name does not match. [\s\S] is
  // used because a dot does not match line breaks, and *? stops at the nearest closing tag instead
  // of the last one.
  const std::regex pattern("<" + name + R"re((?:\s[^>]*)?>([\s\S]*?)</)re" + name + ">",
                           std::regex::icase);
  count = 0;
  std::string first;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    if (count++ == 0) first = (*it)[1].str();
  }
  // Tags vanish without leaving a space, so "Gate<b>s</b>" becomes "Gates". Entities stay as
  // written: a title and its heading must spell an ampersand the same way to be equal.
  first = std::regex_replace(first, std::regex("<[^>]*>"), "");
  std::istringstream words(first);
  std::string word, text;
  // Reading word by word drops line breaks and indentation, so a heading broken over two lines
  // still equals a title on one.
  while (words >> word)
    text += (text.empty() ? "" : " ") + word;
  return text;
}

// Walks from lead byte to lead byte. The high bits of a lead byte tell how many continuation
// bytes, none to three, must follow, and each of those must have the form 10xxxxxx.
bool IsValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    if (lead >= 0x80) {
      if ((lead & 0xE0) == 0xC0) {
        extra = 1;
      } else if ((lead & 0xF0) == 0xE0) {
        // A Latin-1 é, 0xE9, has the bits 1110 1001 and lands here. It then needs two continuation
        // bytes, so a space after it, 0x20, makes the page invalid.
        extra = 2;
      } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
      } else {
        // A continuation byte without a lead, or a byte from 0xF8 up, cannot begin a character.
        return false;
      }
    }
    // Catches a sequence cut off by the end of the text and keeps the reads of text[i + k] below
    // in range: with 5 bytes and a two-byte lead at index 4, 4 + 1 is already past the end.
    if (i + extra >= text.size() && extra > 0) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

// A link must name a file of the folder itself, optionally with an anchor that exists there.
std::vector<std::string> LinkProblems(const THelpFolder& help) {
  std::vector<std::string> problems;
  for (const auto& [name, page] : help.Pages) {
    for (const std::string& link : LinksOf(page)) {
      const std::string where = name + ": link \"" + link + "\" ";
      const std::size_t hash = link.find('#');
      // "index.htm#top" splits into "index.htm" and "top", "#pins" into an empty file and "pins".
      // Without a # the find gives npos and substr takes the whole link.
      const std::string file = link.substr(0, hash);
      const std::string anchor = hash == std::string::npos ? "" : link.substr(hash + 1);
      // A link ending in a bare # counts as empty too. The order of the tests matters, as a link
      // gets one problem at most: its form is judged first, then the file, then the anchor.
      if (link.empty() || (hash != std::string::npos && anchor.empty())) {
        problems.push_back(where + "is empty");
      } else if (file.find_first_of("/\\:?") != std::string::npos || file == "." || file == "..") {
        // The folder is flat, so any slash leads out of it. The colon catches web addresses and
        // other schemes, the question mark a query.
        problems.push_back(where + "leaves the help folder");
      } else if (!file.empty() && help.Files.count(file) == 0) {
        // Looked up in Files, not Pages, so that style.css and pictures are valid targets.
        problems.push_back(where + "names no file of the help folder");
      } else if (!anchor.empty()) {
        // An anchor alone refers to the page it stands on.
        const std::string target = file.empty() ? name : file;
        const auto targetPage = help.Pages.find(target);
        // Only pages have ids, so an anchor into any other file is reported as well.
        if (targetPage == help.Pages.end() || IdsOf(targetPage->second).count(anchor) == 0)
          problems.push_back(where + "names no id of " + target);
      }
    }
  }
  return problems;
}

// Every page is linked from the contents.
std::vector<std::string> ContentsProblems(const THelpFolder& help) {
  const auto index = help.Pages.find("index.htm");
  // Without the contents every page would count as unlinked, so this one problem stands for them
  // all.
  if (index == help.Pages.end()) return {"there is no index.htm"};
  std::set<std::string> listed;
  // The anchor is cut off: a link to one section of a page lists that page. Links on other pages
  // do not count, so a page reached through a guide alone is still reported.
  for (const std::string& link : LinksOf(index->second))
    listed.insert(link.substr(0, link.find('#')));
  std::vector<std::string> problems;
  for (const auto& [name, page] : help.Pages) {
    if (name != "index.htm" && listed.count(name) == 0)
      problems.push_back(name + ": not linked from index.htm");
  }
  return problems;
}

// One title, not empty, the same as the page's one h1 heading.
std::vector<std::string> TitleProblems(const THelpFolder& help) {
  std::vector<std::string> problems;
  for (const auto& [name, page] : help.Pages) {
    int titles = 0, headings = 0;
    const std::string title = ElementText(page, "title", titles);
    const std::string heading = ElementText(page, "h1", headings);
    // A page gets one problem here at most. The title comes first because the heading is compared
    // with it and a missing title would make that comparison meaningless.
    if (titles != 1 || title.empty()) {
      problems.push_back(name + ": needs one non-empty <title>");
    } else if (headings != 1 || heading != title) {
      problems.push_back(name + ": needs one <h1> equal to its title \"" + title + "\"");
    }
  }
  return problems;
}

// Plain self-contained HTML5: the page is UTF-8, declares it, uses the shared style sheet, runs
// no scripts, closes every element it opens, escapes & and <, and uses each id once.
std::vector<std::string> MarkupProblems(const THelpFolder& help) {
  // An ampersand must begin a complete reference, named, decimal or hexadecimal, semicolon
  // included: "&amp;" and "&#38;" pass, "& B" and "&amp" do not. Whether a named entity exists is
  // not checked.
  static const std::regex strayAmpersand(
      R"re(&(?!(?:[A-Za-z][A-Za-z0-9]*|#[0-9]+|#[xX][0-9A-Fa-f]+);))re");
  // A letter, a slash or an exclamation mark must follow, for an opening tag, a closing tag, or a
  // doctype or comment.
  static const std::regex strayLess(R"re(<(?![A-Za-z/!]))re");
  std::vector<std::string> problems;
  for (const auto& [name, page] : help.Pages) {
    // name is captured by an initializer because C++17 does not let a lambda capture a structured
    // binding directly.
    const auto fault = [&, &name = name](const std::string& what) {
      problems.push_back(name + ": " + what);
    };
    if (!IsValidUtf8(page)) fault("is not valid UTF-8");
    // 15 is the length of "<!doctype html>". Comparing from the first character means that not
    // even a blank line may stand before it; the case is free.
    if (Lower(page.substr(0, 15)) != "<!doctype html>") fault("does not begin <!DOCTYPE html>");
    bool charset = false, styleSheet = false, language = false, nested = true;
    // A stack of the elements opened and not yet closed, the innermost last. A closing tag must
    // name that last one.
    std::vector<std::string> open;
    std::set<std::string> ids;
    for (const TTag& tag : TagsOf(page)) {
      // A missing attribute reads as an empty one, which suits the checks below: an empty lang or
      // id is treated as if it were absent.
      const auto attribute = [&tag](const std::string& key) {
        const auto found = tag.Attributes.find(key);
        return found == tag.Attributes.end() ? std::string() : found->second;
      };
      if (kForbiddenElements.count(tag.Name) != 0) fault("has a <" + tag.Name + "> element");
      for (const auto& [key, value] : tag.Attributes) {
        // rfind with position 0 asks whether the name begins with "on", which covers event
        // handlers such as onclick and onload.
        if (key == "style" || key.rfind("on", 0) == 0) fault("has a " + key + " attribute");
      }
      if (tag.Name == "meta" && Lower(attribute("charset")) == "utf-8") charset = true;
      if (tag.Name == "link" && attribute("rel") == "stylesheet" &&
          attribute("href") == "style.css")
        styleSheet = true;
      if (tag.Name == "html" && !tag.Closing && !attribute("lang").empty()) language = true;
      // insert returns false in second when the id is already in the set.
      if (const std::string id = attribute("id"); !id.empty() && !ids.insert(id).second)
        fault("uses the id \"" + id + "\" twice");
      // Both <br> and <br /> are accepted, and neither goes onto the stack.
      if (kVoidElements.count(tag.Name) != 0) {
        if (tag.Closing) fault("closes the void element <" + tag.Name + ">");
      } else if (tag.SelfClosing) {
        // HTML ignores the slash on such an element, so a browser would leave it open for the rest
        // of the page.
        fault("writes <" + tag.Name + " /> for an element that needs a closing tag");
      } else if (!tag.Closing) {
        open.push_back(tag.Name);
      } else if (!nested) {
        continue;  // after a misnested element the rest of the page would repeat the fault
      } else if (open.empty() || open.back() != tag.Name) {
        // When the sound gate page loses its first </p>, the stack is html, body, p as </body>
        // arrives, and the report reads "closes <body> while <p> is open".
        fault("closes <" + tag.Name + "> while <" + (open.empty() ? "nothing" : open.back()) +
              "> is open");
        nested = false;
      } else {
        open.pop_back();
      }
    }
    // Names the innermost element still open. After a misnested element the stack no longer
    // matches the page, so nothing is reported then.
    if (nested && !open.empty()) fault("leaves <" + open.back() + "> open");
    if (!charset) fault("has no <meta charset=\"utf-8\">");
    if (!styleSheet) fault("does not link style.css");
    if (!language) fault("has no <html lang=...>");
    // These two search the whole page, attribute values included, and report once however often
    // the fault occurs.
    if (std::regex_search(page, strayAmpersand)) fault("has an & that starts no entity");
    if (std::regex_search(page, strayLess)) fault("has a < that starts no tag");
  }
  return problems;
}

// Each named page has h2 sections with the given ids, in the given order.
std::vector<std::string> StructureProblems(const THelpFolder& help,
                                           const std::vector<std::string>& names,
                                           const std::vector<std::string>& sections) {
  std::vector<std::string> problems;
  for (const std::string& name : names) {
    const auto page = help.Pages.find(name);
    if (page == help.Pages.end()) continue;  // a missing page is reported by the topic check
    std::vector<std::string> headings;
    for (const TTag& tag : TagsOf(page->second)) {
      // Headings without an id are passed over, so a page may have further h2 headings of its own.
      if (tag.Name == "h2" && !tag.Closing && tag.Attributes.count("id") != 0)
        headings.push_back(tag.Attributes.at("id"));
    }
    auto from = headings.begin();
    for (const std::string& section : sections) {
      // Each search starts where the last one ended, which enforces the order while allowing other
      // sections between. With the headings x, see-also, pins and the wanted pins, see-also, pins
      // is found last, and nothing after it is see-also.
      from = std::find(from, headings.end(), section);
      if (from == headings.end()) {
        problems.push_back(name + ": no <h2 id=\"" + section + "\"> in its place");
        // The search has reached the end, so every later section would be reported too.
        break;
      }
    }
  }
  return problems;
}

// Looks in Pages, so a topic has to be an .htm file that was read, not just any file of the
// folder.
std::vector<std::string> MissingPages(const THelpFolder& help,
                                      const std::vector<std::string>& topics) {
  std::vector<std::string> missing;
  for (const std::string& topic : topics) {
    if (help.Pages.count(topic) == 0) missing.push_back(topic + ": no such page");
  }
  return missing;
}

// Puts each problem on an indented line of its own, to follow the message of a failed expectation.
std::string Lines(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& problem : problems)
    text += "\n  " + problem;
  return text;
}

// The folder is read at the first call and then shared by the tests, which is why they get it
// const. VELMORA_SOURCE_DIR has to be defined by the build.
const THelpFolder& RealHelp() {
  static const THelpFolder help =
      ReadHelpFolder(fs::path(VELMORA_SOURCE_DIR) / "resources" / "help");
  return help;
}

// ---------------------------------------------------------------------------------------------
// The real folder

TEST(HelpPagesTest, EveryTopicHasAPage) {
  // Pointers, because a list of the vectors themselves would copy them.
  for (const auto* topics : {&kDeviceTopics, &kWindowTopics, &kGuideTopics}) {
    const std::vector<std::string> missing = MissingPages(RealHelp(), *topics);
    EXPECT_TRUE(missing.empty()) << Lines(missing);
  }
}

// The topics are those the device classes carry, no more and no fewer: a page named after a
// topic no device has would never open, a device whose topic has no page would open nothing.
TEST(HelpPagesTest, DeviceTopicsAreTheTopicsOfTheDeviceClasses) {
  const TClassRegistry& classes = StandardClasses();
  std::set<std::string> carried;
  // Creates one object of every registered class and reads its topic. Classes that are not graphic
  // objects, and those with an empty topic, are passed over; classes sharing a topic count once
  // because carried is a set.
  for (const std::string& className : classes.Names()) {
    const std::unique_ptr<TSerialize> object = classes.Create(className);
    const auto* graphic = dynamic_cast<const TGraphicObject*>(object.get());
    if (graphic != nullptr && !graphic->HelpTopic.empty()) carried.insert(graphic->HelpTopic);
  }
  // Compared as sets, so the order of kDeviceTopics does not matter, while a topic too many on
  // either side fails.
  EXPECT_EQ(carried, std::set<std::string>(kDeviceTopics.begin(), kDeviceTopics.end()));
}

// The windows' help commands name their topics in the code: each names a page of the folder and
// one of the window topics, so that a misspelt topic cannot open an empty window.
TEST(HelpPagesTest, TheTopicsTheWindowsOpenArePages) {
  // Finds a call that is written without spaces and with its topic as a literal, such as
  // ShowHelpTopic(QStringLiteral("partscentre.htm")). A topic passed in a variable is not seen.
  static const std::regex call(R"re(ShowHelpTopic\(QStringLiteral\("([^"]+)"\)\))re");
  std::set<std::string> opened;
  for (const char* folder : {"app", "tools", "editor/ui", "devices/ui", "platform"}) {
    const fs::path root = fs::path(VELMORA_SOURCE_DIR) / folder;
    // The recursive iterator would throw on a folder that does not exist.
    if (!fs::exists(root)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
      if (entry.path().extension() != ".cpp") continue;
      const std::string code = ReadFile(entry.path());
      for (auto it = std::sregex_iterator(code.begin(), code.end(), call);
           it != std::sregex_iterator(); ++it) {
        opened.insert((*it)[1].str());
      }
    }
  }
  // Guards the loop below: if the calls came to be written in a form the pattern misses, opened
  // would be empty and the loop would pass without checking anything.
  EXPECT_GE(opened.size(), 3u);  // the Parts Centre, the datasheet dialog, the memory window
  for (const std::string& topic : opened) {
    EXPECT_EQ(RealHelp().Pages.count(topic), 1u) << topic;
    EXPECT_NE(std::find(kWindowTopics.begin(), kWindowTopics.end(), topic), kWindowTopics.end())
        << topic;
  }
}

TEST(HelpPagesTest, EveryLinkResolvesInsideTheFolder) {
  std::size_t links = 0;
  for (const auto& [name, page] : RealHelp().Pages)
    links += LinksOf(page).size();
  ASSERT_GT(links, RealHelp().Pages.size());  // the walk below sees the pages' links
  const std::vector<std::string> problems = LinkProblems(RealHelp());
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST(HelpPagesTest, EveryPageIsLinkedFromTheContents) {
  // Makes sure that the folder was really read, as ContentsProblems can only complain about pages
  // it is given.
  ASSERT_GE(RealHelp().Pages.size(), kDeviceTopics.size() + kWindowTopics.size());
  const std::vector<std::string> problems = ContentsProblems(RealHelp());
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST(HelpPagesTest, EveryPageHasATitleMatchingItsHeading) {
  const std::vector<std::string> problems = TitleProblems(RealHelp());
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST(HelpPagesTest, EveryPageIsPlainSelfContainedHtml) {
  // The pages are merely checked for a link to the style sheet, so the file itself is looked for
  // here.
  EXPECT_EQ(RealHelp().Files.count("style.css"), 1u);
  const std::vector<std::string> problems = MarkupProblems(RealHelp());
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST(HelpPagesTest, PagesShareOneStructure) {
  std::vector<std::string> others = kWindowTopics;
  // Relies on index.htm standing first in kGuideTopics.
  others.insert(others.end(), kGuideTopics.begin() + 1, kGuideTopics.end());  // not index.htm
  std::vector<std::string> problems = StructureProblems(RealHelp(), kDeviceTopics, kDeviceSections);
  const std::vector<std::string> more = StructureProblems(RealHelp(), others, kOtherSections);
  problems.insert(problems.end(), more.begin(), more.end());
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

// ---------------------------------------------------------------------------------------------
// The checks themselves, on a small folder with one fault each

std::string Page(const std::string& title, const std::string& body) {
  // A page that passes TitleProblems and MarkupProblems as it stands, as long as the body does.
  // The faults below search for exact pieces of this text, so a change here has to be carried over
  // to them.
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\" />\n<title>" +
         title + "</title>\n<link rel=\"stylesheet\" href=\"style.css\" />\n</head>\n<body>\n<h1>" +
         title + "</h1>\n" + body + "\n</body>\n</html>\n";
}

// The smallest folder that gives every check something to look at: two pages linked both ways, an
// anchor on the same page, one on the other page, an entity, and two sections in order.
THelpFolder SoundFolder() {
  THelpFolder help;
  help.Pages["index.htm"] = Page("Contents", "<ul><li><a href=\"gate.htm\">Gate</a></li></ul>");
  help.Pages["gate.htm"] =
      Page("Gate",
           "<h2 id=\"pins\">Pins</h2>\n<p>A &amp; B, see <a href=\"#pins\">pins</a>.</p>\n"
           "<h2 id=\"see-also\">See also</h2>\n<p><a href=\"index.htm#top\">Contents</a></p>");
  // Page writes its heading without an id, and gate.htm links to index.htm#top. The 4 is the
  // length of "<h1>".
  help.Pages["index.htm"].replace(help.Pages["index.htm"].find("<h1>"), 4, "<h1 id=\"top\">");
  // style.css has a name here but no text, since the checks ask no more of it than to exist.
  help.Files = {"index.htm", "gate.htm", "style.css"};
  return help;
}

// Runs the five checks that judge a folder's content. The section check is given gate.htm alone,
// as the contents page has no sections.
std::vector<std::string> AllProblems(const THelpFolder& help) {
  std::vector<std::string> problems;
  for (const auto& found :
       {LinkProblems(help), ContentsProblems(help), TitleProblems(help), MarkupProblems(help),
        StructureProblems(help, {"gate.htm"}, {"pins", "see-also"})}) {
    problems.insert(problems.end(), found.begin(), found.end());
  }
  return problems;
}

void Replace(THelpFolder& help, const std::string& page, const std::string& from,
             const std::string& to) {
  // Changes the first occurrence only. A piece that is not found fails the test, so that a fault
  // which was never made does not go unnoticed; the assertion leaves this function but not the
  // test that called it.
  std::string& text = help.Pages.at(page);
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// The ground for the test of the faults: a problem already present here could be mistaken there
// for the one a fault should cause.
TEST(HelpPagesTest, ASoundFolderHasNoProblems) {
  const std::vector<std::string> problems = AllProblems(SoundFolder());
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

// One way to spoil the sound folder, together with the message that must result.
struct TFault {
  const char* Name;
  std::function<void(THelpFolder&)> Make;
  const char* Reported;  // a piece of the problem reported
};

const TFault kFaults[] = {
    {"missing page", [](THelpFolder& h) { Replace(h, "index.htm", "gate.htm", "gates.htm"); },
     "names no file"},
    {"missing anchor",
     [](THelpFolder& h) { Replace(h, "gate.htm", "index.htm#top", "index.htm#bottom"); },
     "names no id of index.htm"},
    {"missing anchor on the same page",
     [](THelpFolder& h) { Replace(h, "gate.htm", "\"#pins\"", "\"#pin\""); },
     "names no id of gate.htm"},
    {"web address",
     [](THelpFolder& h) { Replace(h, "gate.htm", "index.htm#top", "https://example.org/"); },
     "leaves the help folder"},
    {"absolute path", [](THelpFolder& h) { Replace(h, "gate.htm", "index.htm#top", "/index.htm"); },
     "leaves the help folder"},
    {"parent folder",
     [](THelpFolder& h) { Replace(h, "gate.htm", "index.htm#top", "../index.htm"); },
     "leaves the help folder"},
    {"empty link", [](THelpFolder& h) { Replace(h, "gate.htm", "index.htm#top", ""); }, "is empty"},
    {"picture that is not there",
     [](THelpFolder& h) {
       // img is a void element and the added tag is well formed, so the missing file is the one
       // thing wrong.
       Replace(h, "gate.htm", "<p>A", "<img src=\"gate.png\" alt=\"\" /><p>A");
     },
     "names no file"},
    {"page not in the contents",
     [](THelpFolder& h) {
       // Sound in itself and entered in both Pages and Files, so the missing link from the
       // contents is its only problem.
       h.Pages["extra.htm"] = Page("Extra", "<h2 id=\"see-also\">See also</h2>");
       h.Files.insert("extra.htm");
     },
     "extra.htm: not linked from index.htm"},
    {"no contents", [](THelpFolder& h) { h.Pages.erase("index.htm"); }, "no index.htm"},
    {"no title", [](THelpFolder& h) { Replace(h, "gate.htm", "<title>Gate</title>", ""); },
     "needs one non-empty <title>"},
    {"empty title", [](THelpFolder& h) { Replace(h, "gate.htm", "<title>Gate", "<title>"); },
     "needs one non-empty <title>"},
    {"title and heading differ",
     [](THelpFolder& h) { Replace(h, "gate.htm", "<h1>Gate", "<h1>Gates"); },
     "needs one <h1> equal to its title"},
    {"unclosed element", [](THelpFolder& h) { Replace(h, "gate.htm", "</p>", ""); },
     "closes <body> while <p> is open"},
    {"stray closing tag", [](THelpFolder& h) { Replace(h, "gate.htm", "</h2>", "</h2></li>"); },
     "closes <li> while"},
    {"script",
     [](THelpFolder& h) { Replace(h, "gate.htm", "</body>", "<script>x()</script></body>"); },
     "has a <script> element"},
    {"event handler",
     [](THelpFolder& h) { Replace(h, "gate.htm", "<h1>", "<h1 onclick=\"x()\">"); },
     "has a onclick attribute"},
    {"inline style",
     [](THelpFolder& h) { Replace(h, "gate.htm", "<h1>", "<h1 style=\"color: red\">"); },
     "has a style attribute"},
    {"no style sheet",
     [](THelpFolder& h) {
       // The file stays in Files; it is the page's own link to it that is missing.
       Replace(h, "gate.htm", "<link rel=\"stylesheet\" href=\"style.css\" />", "");
     },
     "does not link style.css"},
    {"no charset", [](THelpFolder& h) { Replace(h, "gate.htm", "<meta charset=\"utf-8\" />", ""); },
     "has no <meta charset"},
    {"no doctype", [](THelpFolder& h) { Replace(h, "gate.htm", "<!DOCTYPE html>\n", ""); },
     "does not begin <!DOCTYPE html>"},
    {"bare ampersand", [](THelpFolder& h) { Replace(h, "gate.htm", "&amp;", "&"); },
     "has an & that starts no entity"},
    {"bare less-than", [](THelpFolder& h) { Replace(h, "gate.htm", "A &amp; B", "A < B"); },
     "has a < that starts no tag"},
    {"not UTF-8", [](THelpFolder& h) { Replace(h, "gate.htm", "A &amp;", "A \xE9"); },
     "is not valid UTF-8"},
    {"id used twice",
     [](THelpFolder& h) { Replace(h, "gate.htm", "<h2 id=\"see-also\">", "<h2 id=\"pins\">"); },
     "uses the id \"pins\" twice"},
    {"section missing",
     [](THelpFolder& h) { Replace(h, "gate.htm", "<h2 id=\"see-also\">", "<h2>"); },
     "no <h2 id=\"see-also\">"},
    {"sections out of order",
     [](THelpFolder& h) {
       // The first section is renamed before a new pins section is added behind see-also.
       // Otherwise the id would be used twice, and pins would still be found in its old place.
       Replace(h, "gate.htm", "<h2 id=\"pins\">", "<h2 id=\"x\">");
       Replace(h, "gate.htm", "<h2 id=\"see-also\">", "<h2 id=\"see-also\">S</h2><h2 id=\"pins\">");
     },
     "no <h2 id=\"see-also\"> in its place"},
};

TEST(HelpPagesTest, EachFaultIsReported) {
  for (const TFault& fault : kFaults) {
    // A fresh folder for each fault, so that they do not add up.
    THelpFolder help = SoundFolder();
    fault.Make(help);
    const std::vector<std::string> problems = AllProblems(help);
    // One matching problem is enough; if there is none, the message lists what was reported
    // instead.
    const bool reported =
        std::any_of(problems.begin(), problems.end(), [&fault](const std::string& problem) {
          return problem.find(fault.Reported) != std::string::npos;
        });
    EXPECT_TRUE(reported) << fault.Name << ": expected \"" << fault.Reported << "\", got"
                          << Lines(problems);
  }
}

}  // namespace
}  // namespace velmora
