// A generic n-ary tree of values held by value in nodes, with two sentinel nodes (head and feet)
// bracketing the top level, a depth-first (pre-order) iterator and an iterator over one node's
// children.
//
// Choices made here:
// - Moving a node before an end sibling iterator is refused (the source is returned unchanged).
// - swap never exchanges a node with a sentinel nor a node with one of its own ancestors, and move
//   never puts a node inside its own subtree: such calls change nothing.
// - erase of a sentinel or of a null node does nothing and answers end().
// - Other preconditions are the callers' duty and are checked only by assertions in debug builds.
#pragma once

#include <cassert>
#include <cstddef>
#include <utility>

// Keeps a tree of values as doubly linked sibling chains, where each node knows its parent, first
// and last child and both siblings. Top-level nodes have no parent but sit in one chain between
// the head and feet sentinels, which the tree allocates itself. Iterators wrap a node pointer;
// pre_order_iterator goes down to first children, then to next siblings, climbing parents when a
// chain ends, so a walk from begin() stops at feet, which end() returns. sibling_iterator also
// keeps the parent, so an end-of-children iterator with a null node still knows its place; insert
// and the conversion to pre_order_iterator rely on this. Edits go through unlink_ and link_at_,
// which keep a parent's first_child and last_child in step with the chain ends, and the tree
// deletes its nodes in erase, clear and its destructor.
template <class T>
class tree_node_ {
public:
    tree_node_* parent = nullptr;
    // first_child and last_child are both null for a leaf; unlink_ and link_at_ change them
    // whenever a chain end changes.
    tree_node_* first_child = nullptr;
    tree_node_* last_child = nullptr;
    // Top-level nodes have head before the first and feet after the last, so their sibling
    // pointers are never null.
    tree_node_* prev_sibling = nullptr;
    tree_node_* next_sibling = nullptr;
    T data;

    tree_node_() : data() {}
    explicit tree_node_(const T& value) : data(value) {}
    explicit tree_node_(T&& value) : data(std::move(value)) {}
};

template <class T>
class tree {
public:
    using value_type = T;
    using tree_node = tree_node_<T>;

    class sibling_iterator;

    class iterator_base {
    public:
        iterator_base() = default;
        explicit iterator_base(tree_node* n) : node(n) {}

        T& operator*() const { return node->data; }
        T* operator->() const { return &node->data; }

        // Makes the next ++ on a pre-order iterator pass over this node's subtree; operator++
        // clears the flag once it has used it.
        void skip_children() { skip_current_children_ = true; }

        // Walks the child chain from first_child and stops at last_child.
        unsigned int number_of_children() const {
            unsigned int count = 0;
            for (tree_node* child = node->first_child; child != nullptr; child = child->next_sibling) {
                ++count;
                if (child == node->last_child) break;
            }
            return count;
        }

        // Iterators over this node's children; both carry this node as parent_ (defined after the
        // class).
        sibling_iterator begin() const;
        sibling_iterator end() const;

        // Compares nodes only, so any two iterators with a null node are equal, whatever their
        // parent_.
        bool operator==(const iterator_base& other) const { return node == other.node; }

        tree_node* node = nullptr;

    protected:
        bool skip_current_children_ = false;
    };

    class pre_order_iterator : public iterator_base {
    public:
        pre_order_iterator() = default;
        explicit pre_order_iterator(tree_node* n) : iterator_base(n) {}
        pre_order_iterator(const sibling_iterator& other);

        // Goes into the first child unless skipping, else to the next sibling, climbing while a
        // node is last in its chain. For top-level A (children B, C) then D the walk is A, B, C,
        // then a climb to A, then D, then feet; from feet, which has no sibling or parent, the
        // node becomes null.
        pre_order_iterator& operator++() {
            assert(this->node != nullptr);
            if (!this->skip_current_children_ && this->node->first_child != nullptr) {
                this->node = this->node->first_child;
                return *this;
            }
            this->skip_current_children_ = false;
            while (this->node->next_sibling == nullptr) {
                this->node = this->node->parent;
                if (this->node == nullptr) return *this;
            }
            this->node = this->node->next_sibling;
            return *this;
        }

        pre_order_iterator operator++(int) {
            pre_order_iterator copy = *this;
            ++(*this);
            return copy;
        }

        friend class tree;
    };

    class sibling_iterator : public iterator_base {
    public:
        sibling_iterator() = default;
        // Takes the node's parent as parent_, so the iterator still knows its chain after stepping
        // past the last child.
        explicit sibling_iterator(tree_node* n) : iterator_base(n), parent_(n ? n->parent : nullptr) {}
        sibling_iterator(const iterator_base& other)
            : iterator_base(other.node), parent_(other.node ? other.node->parent : nullptr) {}
        sibling_iterator(const sibling_iterator& other) = default;
        sibling_iterator& operator=(const sibling_iterator& other) = default;

        // Past the last child the node becomes null, the end of a child list; a top-level chain
        // reaches feet instead.
        sibling_iterator& operator++() {
            if (this->node != nullptr) this->node = this->node->next_sibling;
            return *this;
        }

        sibling_iterator operator++(int) {
            sibling_iterator copy = *this;
            ++(*this);
            return copy;
        }

        // Stepping stops moving at null, so overshooting leaves an end iterator.
        sibling_iterator& operator+=(unsigned int n) {
            while (n-- > 0) ++(*this);
            return *this;
        }

        // The parent of the chain being walked; this is all an end iterator (null node) carries.
        tree_node* parent_ = nullptr;

        friend class tree;
    };

    // Every other member assumes head and feet exist and are linked.
    tree() { head_initialise_(); }

    // clear frees all real nodes; the two sentinels are separate allocations and are freed
    // afterwards.
    ~tree() {
        clear();
        delete head;
        delete feet;
    }

    tree(const tree&) = delete;
    tree& operator=(const tree&) = delete;

    // Erases top-level nodes one at a time; each erase frees that node's whole subtree.
    void clear() {
        while (head->next_sibling != feet) erase(pre_order_iterator(head->next_sibling));
    }

    pre_order_iterator begin() const { return pre_order_iterator(head->next_sibling); }
    pre_order_iterator end() const { return pre_order_iterator(feet); }

    // Linear in the number of nodes: it walks the whole pre-order sequence.
    unsigned int size() const {
        unsigned int count = 0;
        for (pre_order_iterator it = begin(); it != end(); ++it) ++count;
        return count;
    }

    template <class Iter>
    Iter insert(Iter position, const T& x) {
        // The new node becomes a sibling just before position, with the same parent. A null
        // position means before feet, that is, at the end of the top level. At top level the
        // predecessor is head, so the first_child update below applies only inside a child chain.
        tree_node* before = position.node != nullptr ? position.node : feet;
        tree_node* node = new tree_node(x);
        node->parent = before->parent;
        node->next_sibling = before;
        node->prev_sibling = before->prev_sibling;
        before->prev_sibling = node;
        if (node->prev_sibling != nullptr) {
            node->prev_sibling->next_sibling = node;
        } else if (node->parent != nullptr) {
            node->parent->first_child = node;
        }
        return Iter(node);
    }

    // An end iterator of a node's children appends to that node.
    sibling_iterator insert(sibling_iterator position, const T& x) {
        // An end-of-children iterator (null node, parent_ set) means after the last child; a null
        // iterator with no parent falls through and appends at the top level.
        if (position.node == nullptr && position.parent_ != nullptr)
            return sibling_iterator(append_child(pre_order_iterator(position.parent_), x).node);
        return sibling_iterator(insert(pre_order_iterator(position.node), x).node);
    }

    template <class Iter>
    Iter append_child(Iter position, const T& x) {
        // Sentinels and null cannot take children.
        assert(is_valid(position));
        return Iter(link_last_child_(position.node, new tree_node(x)));
    }

    // The same, taking the value over.
    template <class Iter>
    Iter append_child(Iter position, T&& x) {
        assert(is_valid(position));
        return Iter(link_last_child_(position.node, new tree_node(std::move(x))));
    }

    // The same with a default-constructed value, for callers that fill the node where it stands.
    template <class Iter>
    Iter append_child(Iter position) {
        assert(is_valid(position));
        return Iter(link_last_child_(position.node, new tree_node()));
    }

    pre_order_iterator erase(const iterator_base& position) {
        tree_node* cur = position.node;
        if (!is_valid(position)) return end();
        // The following node is found before anything is freed: skipping the children makes ++
        // land on the node after the whole subtree, and that node is returned.
        pre_order_iterator following(cur);
        following.skip_children();
        ++following;
        // Descendants go first; then the node leaves its chain so its neighbours and parent are
        // relinked before it is deleted.
        erase_children(position);
        unlink_(cur);
        delete cur;
        return following;
    }

    // Deletes all descendants depth first without unlinking each one, since the whole chain goes;
    // the child pointers are then reset so the node reads as a leaf.
    void erase_children(const iterator_base& position) {
        if (position.node == nullptr) return;
        tree_node* child = position.node->first_child;
        while (child != nullptr) {
            tree_node* next = child->next_sibling;
            erase_children(iterator_base(child));
            delete child;
            child = next;
        }
        position.node->first_child = nullptr;
        position.node->last_child = nullptr;
    }

    template <class Iter>
    static Iter parent(Iter position) {
        // For a top-level node the result has a null node.
        assert(position.node != nullptr);
        return Iter(position.node->parent);
    }

    // Counts every node in the chain from first_child, relying on a child chain ending in null.
    static unsigned int number_of_children(const iterator_base& position) {
        unsigned int count = 0;
        for (tree_node* child = position.node->first_child; child != nullptr; child = child->next_sibling) ++count;
        return count;
    }

    // Accepts real nodes only, which is how the editing members turn away null and the sentinels.
    bool is_valid(const iterator_base& position) const {
        return position.node != nullptr && position.node != head && position.node != feet;
    }

    // Exchanges a node with its next sibling, subtrees included.
    void swap(sibling_iterator position) {
        tree_node* one = position.node;
        if (!is_valid(position)) return;
        tree_node* two = one->next_sibling;
        // There is no next sibling, or the next one is feet after the last top-level node, so
        // there is nothing to swap with.
        if (two == nullptr || two == feet) return;
        swap_adjacent_(one, two);
    }

    // Exchanges the places of two nodes, each taking its subtree along.
    void swap(iterator_base one, iterator_base two) {
        tree_node* a = one.node;
        tree_node* b = two.node;
        if (!is_valid(one) || !is_valid(two) || a == b) return;
        // Swapping a node with one in its own subtree would put the node inside itself.
        if (is_ancestor_(a, b) || is_ancestor_(b, a)) return;
        // Neighbours go through swap_adjacent_: saving each one's prev and next and relinking
        // would make b its own next sibling.
        if (a->next_sibling == b) {
            swap_adjacent_(a, b);
            return;
        }
        if (b->next_sibling == a) {
            swap_adjacent_(b, a);
            return;
        }
        // Both nodes' surroundings are saved before either is moved, because link_at_ overwrites
        // the neighbours' pointers. Each node is then linked into the other's slot, and the two
        // parents may differ.
        tree_node* aParent = a->parent;
        tree_node* aPrev = a->prev_sibling;
        tree_node* aNext = a->next_sibling;
        tree_node* bParent = b->parent;
        tree_node* bPrev = b->prev_sibling;
        tree_node* bNext = b->next_sibling;
        link_at_(b, aParent, aPrev, aNext);
        link_at_(a, bParent, bPrev, bNext);
    }

    sibling_iterator move_before(sibling_iterator target, sibling_iterator source) {
        tree_node* dst = target.node;
        tree_node* src = source.node;
        // Target may be feet, which moves source to the end of the top level; a null (end) target
        // or head is refused, and source comes back unchanged.
        if (dst == nullptr || src == nullptr || dst == head || !is_valid(source)) return source;
        // Source already sits just before target, or target lies inside source's subtree: nothing
        // moves.
        if (dst == src || src->next_sibling == dst || is_ancestor_(src, dst)) return source;
        unlink_(src);
        // Source takes target's parent, so a move can change its depth.
        link_at_(src, dst->parent, dst->prev_sibling, dst);
        return sibling_iterator(src);
    }

    sibling_iterator move_after(sibling_iterator target, sibling_iterator source) {
        tree_node* dst = target.node;
        tree_node* src = source.node;
        // Both must be real nodes, so feet cannot be a target here.
        if (!is_valid(target) || !is_valid(source)) return source;
        // A node already right after target stays where it is.
        if (dst == src || dst->next_sibling == src || is_ancestor_(src, dst)) return source;
        unlink_(src);
        link_at_(src, dst->parent, dst, dst->next_sibling);
        return sibling_iterator(src);
    }

    tree_node* head = nullptr;
    tree_node* feet = nullptr;

private:
    void head_initialise_() {
        head = new tree_node();
        // If allocating feet throws, head is freed before rethrowing, so a failed constructor
        // leaves nothing allocated.
        try {
            feet = new tree_node();
        } catch (...) {
            delete head;
            throw;
        }
        // The sentinels have no parent and point only at each other, framing an empty top level.
        head->next_sibling = feet;
        feet->prev_sibling = head;
    }

    // Appends at the end of parent's child chain, and sets first_child as well when the chain was
    // empty.
    static tree_node* link_last_child_(tree_node* parent, tree_node* node) {
        node->parent = parent;
        node->prev_sibling = parent->last_child;
        if (parent->last_child != nullptr) {
            parent->last_child->next_sibling = node;
        } else {
            parent->first_child = node;
        }
        parent->last_child = node;
        return node;
    }

    // The climb starts at node's parent, so a node is not its own ancestor.
    static bool is_ancestor_(const tree_node* ancestor, const tree_node* node) {
        for (const tree_node* p = node->parent; p != nullptr; p = p->parent)
            if (p == ancestor) return true;
        return false;
    }

    // Takes a node out of its sibling chain; its subtree stays with it.
    static void unlink_(tree_node* node) {
        // A node with no prev is a first child, so the parent's first_child moves on; the
        // next-side branch does the same for last_child.
        if (node->prev_sibling != nullptr) {
            node->prev_sibling->next_sibling = node->next_sibling;
        } else if (node->parent != nullptr) {
            node->parent->first_child = node->next_sibling;
        }
        if (node->next_sibling != nullptr) {
            node->next_sibling->prev_sibling = node->prev_sibling;
        } else if (node->parent != nullptr) {
            node->parent->last_child = node->prev_sibling;
        }
        node->prev_sibling = nullptr;
        node->next_sibling = nullptr;
    }

    // Links a detached node in between prev and next under parent.
    static void link_at_(tree_node* node, tree_node* parent, tree_node* prev, tree_node* next) {
        // Does not unlink the node; it only overwrites the node's and its new neighbours'
        // pointers, so the node must already be out of its old place.
        node->parent = parent;
        node->prev_sibling = prev;
        node->next_sibling = next;
        if (prev != nullptr) {
            prev->next_sibling = node;
        } else if (parent != nullptr) {
            parent->first_child = node;
        }
        if (next != nullptr) {
            next->prev_sibling = node;
        } else if (parent != nullptr) {
            parent->last_child = node;
        }
    }

    // one is directly followed by two.
    static void swap_adjacent_(tree_node* one, tree_node* two) {
        // For siblings p, one, two, q: two is linked between p and one, then one between two and
        // q, giving p, two, one, q. The parent's first or last child follows when p or q is null.
        tree_node* parent = one->parent;
        tree_node* before = one->prev_sibling;
        tree_node* after = two->next_sibling;
        link_at_(two, parent, before, one);
        link_at_(one, parent, two, after);
    }
};

template <class T>
typename tree<T>::sibling_iterator tree<T>::iterator_base::begin() const {
    // parent_ is set even when there are no children, so begin() then equals end(), and insert on
    // it appends to this node.
    sibling_iterator result(node->first_child);
    result.parent_ = node;
    return result;
}

template <class T>
typename tree<T>::sibling_iterator tree<T>::iterator_base::end() const {
    sibling_iterator result;
    result.parent_ = node;
    return result;
}

template <class T>
tree<T>::pre_order_iterator::pre_order_iterator(const sibling_iterator& other) : iterator_base(other.node) {
    if (this->node != nullptr || other.parent_ == nullptr) return;
    this->node = other.parent_->last_child != nullptr ? other.parent_->last_child : other.parent_;
    this->skip_children();
    ++(*this);
}
