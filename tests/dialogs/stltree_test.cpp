/*
 * Tests the tree container's insertion, pre-order and sibling iteration, erasure, swaps and moves.
 * render walks the raw links from the head sentinel to the feet sentinel and fails on any broken
 * parent, sibling or child link, so each expected string also proves the links are consistent.
 * walk and find go through the pre-order iterator. SampleTree rebuilds the same eight-node tree
 * before each fixture test.
 */
#include "dialogs/STLTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using StrTree = tree<std::string>;
using Pre = StrTree::pre_order_iterator;
using Sib = StrTree::sibling_iterator;

// Renders a subtree chain as "A(B,C),D", checking every link on the way.
std::string renderChain(const StrTree::tree_node* first, const StrTree::tree_node* parent,
                        const StrTree::tree_node* stop) {
    std::string out;
    const StrTree::tree_node* prev = nullptr;
    // Top-level nodes must have a null parent and end at the feet sentinel; child chains end at
    // nullptr.
    for (const StrTree::tree_node* n = first; n != stop; n = n->next_sibling) {
        EXPECT_EQ(n->parent, parent) << n->data;
        if (prev != nullptr) {
            EXPECT_EQ(n->prev_sibling, prev) << n->data;
        }
        if (!out.empty()) out += ",";
        out += n->data;
        // A parent's chain must start with a null prev_sibling and end with a null next_sibling,
        // and a leaf must also have a null last_child.
        if (n->first_child != nullptr) {
            EXPECT_EQ(n->first_child->prev_sibling, nullptr);
            EXPECT_EQ(n->last_child->next_sibling, nullptr);
            out += "(" + renderChain(n->first_child, n, nullptr) + ")";
        } else {
            EXPECT_EQ(n->last_child, nullptr);
        }
        prev = n;
    }
    return out;
}

std::string render(const StrTree& t) {
    // In an empty tree head links straight to feet, so render yields an empty string.
    EXPECT_EQ(t.head->next_sibling->prev_sibling, t.head);
    EXPECT_EQ(t.feet->prev_sibling->next_sibling, t.feet);
    EXPECT_EQ(t.head->first_child, nullptr);
    EXPECT_EQ(t.feet->first_child, nullptr);
    return renderChain(t.head->next_sibling, nullptr, t.feet);
}

std::vector<std::string> walk(const StrTree& t) {
    std::vector<std::string> out;
    for (Pre it = t.begin(); it != t.end(); ++it) out.push_back(*it);
    return out;
}

Pre find(const StrTree& t, const std::string& name) {
    for (Pre it = t.begin(); it != t.end(); ++it)
        if (*it == name) return it;
    // ADD_FAILURE records the missing name without stopping the test, and end is returned.
    ADD_FAILURE() << "no node " << name;
    return t.end();
}

// A(A1(A11),A2,A3),B(B1),C
struct SampleTree : ::testing::Test {
    StrTree t;
    void SetUp() override {
        // Inserting at a default (null) position appends at the top level, so A, B and C come out
        // in call order.
        Pre a = t.insert(Pre(), "A");
        Pre a1 = t.append_child(a, "A1");
        t.append_child(a1, "A11");
        t.append_child(a, "A2");
        t.append_child(a, "A3");
        Pre b = t.insert(Pre(), "B");
        t.append_child(b, "B1");
        t.insert(Pre(), "C");
        ASSERT_EQ(render(t), "A(A1(A11),A2,A3),B(B1),C");
    }
};

TEST(TreeContainer, EmptyTree) {
    StrTree t;
    EXPECT_EQ(t.begin(), t.end());
    EXPECT_EQ(t.size(), 0u);
    // An empty tree's begin equals end and is not valid, and clear on it is allowed.
    EXPECT_FALSE(t.is_valid(t.begin()));
    t.clear();
    EXPECT_EQ(render(t), "");
}

TEST(TreeContainer, InsertAtBeginEndAndNull) {
    StrTree t;
    // begin puts the node first; a null position and end both append after the last top-level
    // node.
    t.insert(t.begin(), "only");
    EXPECT_EQ(render(t), "only");
    t.insert(t.begin(), "first");
    t.insert(Pre(), "last");
    t.insert(t.end(), "veryLast");
    EXPECT_EQ(render(t), "first,only,last,veryLast");
    EXPECT_EQ(t.size(), 4u);
}

TEST_F(SampleTree, InsertBeforeFirstChildBecomesFirstChild) {
    Pre a1 = find(t, "A1");
    // insert places the new node just before the position, under the same parent, and returns a
    // position on it.
    Pre x = t.insert(a1, "X");
    EXPECT_EQ(*x, "X");
    EXPECT_EQ(render(t), "A(X,A1(A11),A2,A3),B(B1),C");
    t.insert(find(t, "A3"), "Y");
    EXPECT_EQ(render(t), "A(X,A1(A11),A2,Y,A3),B(B1),C");
}

TEST_F(SampleTree, InsertAtChildEndAppends) {
    Pre b = find(t, "B");
    // b.end() is B's end-of-children position, so B2 is appended after B1.
    Sib s = t.insert(b.end(), "B2");
    EXPECT_EQ(*s, "B2");
    EXPECT_EQ(render(t), "A(A1(A11),A2,A3),B(B1,B2),C");
}

TEST_F(SampleTree, PreOrderWalkAndSize) {
    EXPECT_EQ(walk(t), (std::vector<std::string>{"A", "A1", "A11", "A2", "A3", "B", "B1", "C"}));
    EXPECT_EQ(t.size(), 8u);
}

TEST_F(SampleTree, SkipChildrenOnEveryNodeVisitsTopLevelOnly) {
    std::vector<std::string> seen;
    for (Pre it = t.begin(); it != t.end(); ++it) {
        seen.push_back(*it);
        // skip_children makes the next increment pass over the current subtree, so A is followed
        // by B.
        it.skip_children();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(SampleTree, WalkFromInsideSubtreeClimbsOut) {
    Pre it = find(t, "A11");
    // Increment climbs until an ancestor has a next sibling: A11 has none but A1 does, giving A2;
    // from B1 it reaches C, then end.
    ++it;
    EXPECT_EQ(*it, "A2");
    it = find(t, "B1");
    ++it;
    EXPECT_EQ(*it, "C");
    ++it;
    EXPECT_EQ(it, t.end());
}

TEST_F(SampleTree, SiblingWalkAndChildCounts) {
    Pre a = find(t, "A");
    std::vector<std::string> kids;
    for (Sib s = a.begin(); s != a.end(); ++s) kids.push_back(*s);
    EXPECT_EQ(kids, (std::vector<std::string>{"A1", "A2", "A3"}));
    EXPECT_EQ(a.number_of_children(), 3u);
    EXPECT_EQ(StrTree::number_of_children(a), 3u);
    Pre leaf = find(t, "A2");
    EXPECT_EQ(leaf.number_of_children(), 0u);
    EXPECT_EQ(StrTree::number_of_children(leaf), 0u);
    EXPECT_EQ(leaf.begin(), leaf.end());
    Sib s = a.begin();
    // += moves among siblings and stops at the end of children: A1 + 2 is A3, and 5 more lands on
    // a.end().
    s += 2;
    EXPECT_EQ(*s, "A3");
    s += 5;
    EXPECT_EQ(s, a.end());
}

TEST_F(SampleTree, EndOfChildrenConvertsToPositionAfterSubtree) {
    // An end of children converts to the node after the whole subtree: B after A, A3 after the
    // leaf A2, and end after C.
    EXPECT_EQ(*Pre(find(t, "A").end()), "B");
    EXPECT_EQ(*Pre(find(t, "A1").end()), "A2");
    EXPECT_EQ(*Pre(find(t, "A2").end()), "A3");  // a leaf: just after itself
    EXPECT_EQ(Pre(find(t, "C").end()), t.end());
    EXPECT_EQ(Pre(find(t, "B").end()), find(t, "C"));
}

TEST_F(SampleTree, ParentAndValidity) {
    Pre a11 = find(t, "A11");
    EXPECT_EQ(*StrTree::parent(a11), "A1");
    Pre top = StrTree::parent(find(t, "A"));
    EXPECT_FALSE(t.is_valid(top));
    EXPECT_FALSE(t.is_valid(t.end()));
    EXPECT_TRUE(t.is_valid(a11));
}

TEST_F(SampleTree, EraseReturnsNodeAfterSubtree) {
    // erase drops the whole subtree and returns the next pre-order node: end when nothing follows,
    // and end for end itself.
    EXPECT_EQ(*t.erase(find(t, "A1")), "A2");
    EXPECT_EQ(render(t), "A(A2,A3),B(B1),C");
    EXPECT_EQ(*t.erase(find(t, "A3")), "B");
    EXPECT_EQ(t.erase(find(t, "C")), t.end());
    EXPECT_EQ(t.erase(find(t, "B1")), t.end());
    EXPECT_EQ(render(t), "A(A2),B");
    EXPECT_EQ(*t.erase(find(t, "A")), "B");
    EXPECT_EQ(render(t), "B");
    EXPECT_EQ(t.erase(t.end()), t.end());
    EXPECT_EQ(render(t), "B");
}

TEST_F(SampleTree, EraseChildrenAndClear) {
    t.erase_children(find(t, "A"));
    EXPECT_EQ(render(t), "A,B(B1),C");
    t.erase_children(Pre());
    t.clear();
    EXPECT_EQ(t.size(), 0u);
    EXPECT_EQ(t.begin(), t.end());
}

TEST_F(SampleTree, SwapWithNextSibling) {
    // The one-argument swap trades a node and its subtree with its next sibling; the last child
    // stays put.
    t.swap(Sib(find(t, "A1")));
    EXPECT_EQ(render(t), "A(A2,A1(A11),A3),B(B1),C");
    t.swap(Sib(find(t, "A1")));
    EXPECT_EQ(render(t), "A(A2,A3,A1(A11)),B(B1),C");
    t.swap(Sib(find(t, "A1")));  // last child: nothing
    EXPECT_EQ(render(t), "A(A2,A3,A1(A11)),B(B1),C");
}

TEST_F(SampleTree, SwapOfLastTopLevelNodeNeverTouchesEnd) {
    // Swaps involving end in either order are refused, and the eight-node walk shows the feet
    // sentinel never joined the chain.
    t.swap(Sib(find(t, "C")));
    EXPECT_EQ(render(t), "A(A1(A11),A2,A3),B(B1),C");
    t.swap(find(t, "C"), t.end());
    t.swap(t.end(), find(t, "C"));
    EXPECT_EQ(render(t), "A(A1(A11),A2,A3),B(B1),C");
    EXPECT_EQ(walk(t).size(), 8u);
}

TEST_F(SampleTree, SwapAdjacentEitherOrder) {
    t.swap(find(t, "A2"), find(t, "A3"));
    EXPECT_EQ(render(t), "A(A1(A11),A3,A2),B(B1),C");
    t.swap(find(t, "A2"), find(t, "A3"));
    EXPECT_EQ(render(t), "A(A1(A11),A2,A3),B(B1),C");
    t.swap(find(t, "B"), find(t, "A"));
    EXPECT_EQ(render(t), "B(B1),A(A1(A11),A2,A3),C");
}

TEST_F(SampleTree, SwapFirstAndLastKeepsMiddle) {
    // Swapping first and last leaves the middle sibling in place, and A1 keeps A11.
    t.swap(find(t, "A1"), find(t, "A3"));
    EXPECT_EQ(render(t), "A(A3,A2,A1(A11)),B(B1),C");
    t.swap(find(t, "A"), find(t, "C"));
    EXPECT_EQ(render(t), "C,B(B1),A(A3,A2,A1(A11))");
}

TEST_F(SampleTree, SwapAcrossParents) {
    t.swap(find(t, "A1"), find(t, "B1"));
    EXPECT_EQ(render(t), "A(B1,A2,A3),B(A1(A11)),C");
    t.swap(find(t, "A3"), find(t, "C"));
    EXPECT_EQ(render(t), "A(B1,A2,C),B(A1(A11)),A3");
}

TEST_F(SampleTree, SwapWithOwnAncestorRefused) {
    // Swapping a node with its descendant, either way, or with itself changes nothing.
    t.swap(find(t, "A"), find(t, "A11"));
    t.swap(find(t, "A11"), find(t, "A"));
    t.swap(find(t, "A1"), find(t, "A1"));
    EXPECT_EQ(render(t), "A(A1(A11),A2,A3),B(B1),C");
}

TEST_F(SampleTree, MoveBefore) {
    // move_before moves the second argument's subtree just before the first, under any parent, and
    // returns a sibling iterator whose parent_ is the new parent.
    Sib moved = t.move_before(find(t, "A1"), find(t, "A3"));
    EXPECT_EQ(*moved, "A3");
    EXPECT_EQ(moved.parent_, find(t, "A").node);
    EXPECT_EQ(render(t), "A(A3,A1(A11),A2),B(B1),C");
    t.move_before(find(t, "B1"), find(t, "A1"));
    EXPECT_EQ(render(t), "A(A3,A2),B(A1(A11),B1),C");
    t.move_before(find(t, "A"), find(t, "C"));
    EXPECT_EQ(render(t), "C,A(A3,A2),B(A1(A11),B1)");
}

TEST_F(SampleTree, MoveBeforeNoOpsAndRefusals) {
    const std::string before = render(t);
    // Moving a node before itself returns it; moving where it already is, into its own subtree, or
    // before an end of children changes nothing.
    EXPECT_EQ(*t.move_before(find(t, "A1"), find(t, "A1")), "A1");
    t.move_before(find(t, "A2"), find(t, "A1"));   // already just before
    t.move_before(find(t, "A11"), find(t, "A"));   // into its own subtree
    t.move_before(find(t, "B").end(), find(t, "A2"));  // before an end of children
    EXPECT_EQ(render(t), before);
}

TEST_F(SampleTree, MoveAfter) {
    // move_after mirrors move_before, placing the second argument right after the first.
    Sib moved = t.move_after(find(t, "A3"), find(t, "A1"));
    EXPECT_EQ(*moved, "A1");
    EXPECT_EQ(render(t), "A(A2,A3,A1(A11)),B(B1),C");
    t.move_after(find(t, "B1"), find(t, "A2"));
    EXPECT_EQ(render(t), "A(A3,A1(A11)),B(B1,A2),C");
    t.move_after(find(t, "C"), find(t, "A"));
    EXPECT_EQ(render(t), "B(B1,A2),C,A(A3,A1(A11))");
}

TEST_F(SampleTree, MoveAfterNoOpsAndRefusals) {
    const std::string before = render(t);
    t.move_after(find(t, "A1"), find(t, "A1"));
    t.move_after(find(t, "A1"), find(t, "A2"));  // after its own previous sibling
    t.move_after(find(t, "A11"), find(t, "A1"));  // into its own subtree
    t.move_after(t.end(), find(t, "A2"));
    EXPECT_EQ(render(t), before);
}

TEST_F(SampleTree, AppendChildTakingOrMakingTheValue) {
    std::string moved(40, 'm');
    Pre b = find(t, "B");
    // append_child takes an rvalue, or no value to append an empty string that can be assigned
    // through the result.
    EXPECT_EQ(*t.append_child(b, std::move(moved)), std::string(40, 'm'));
    Pre blank = t.append_child(b);
    EXPECT_EQ(*blank, "");
    *blank = "B3";
    EXPECT_EQ(render(t), "A(A1(A11),A2,A3),B(B1," + std::string(40, 'm') + ",B3),C");
}

TEST(TreeContainer, ValuesAreOwnedAndFreed) {
    // Run under the sanitizer build: every node and value is freed by erase, clear and the destructor.
    StrTree t;
    Pre root = t.insert(Pre(), std::string(100, 'r'));
    for (int i = 0; i < 50; ++i) t.append_child(t.append_child(root, std::string(64, 'c')), std::string(64, 'g'));
    // 1 root + 50 children + 50 grandchildren is 101 nodes; erasing the first child takes its
    // grandchild too, leaving 1 + 49 * 2 = 99.
    t.erase(root.begin());
    EXPECT_EQ(t.size(), 1u + 49u * 2u);
}

}  // namespace
